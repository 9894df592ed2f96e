/*
 * Registers the route families for account data and supplies the paging, id, UTC text and ordering
 * helpers in account_data. A list request goes through pageRequest, whose limits the later page
 * arithmetic relies on. From there pageEnvelope cuts the page out of a full list and hands it to
 * pageEnvelopeOf, which can also be given rows that were read one page at a time.
 */
#include "service/AccountDataEndpoints.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "service/Endpoints.h"

namespace standin {

void registerAccountDataEndpoints(Router& router, ServiceContext& context) {
  registerOrderHistoryEndpoints(router, context);
  registerBookingEndpoints(router, context);
  registerSavedCardEndpoints(router, context);
  registerWalletEndpoints(router, context);
  registerHelpEndpoints(router, context);
}

namespace account_data {

namespace {

constexpr std::int64_t kDefaultPerPage = 20;
constexpr std::int64_t kMaxPerPage = 100;

std::int64_t positiveParam(const Call& call, const std::string& name, std::int64_t fallback) {
  const auto* text = call.param(name);
  auto value = text ? parseId(*text) : std::nullopt;
  return value && *value > 0 ? *value : fallback;
}

std::string utcText(std::int64_t seconds, const char* pattern) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  // Both patterns used here fit: the longer gives 19 characters for a four-digit year, plus the
  // terminator.
  char text[32];
  std::strftime(text, sizeof text, pattern, &parts);
  return text;
}

}  // namespace

PageRequest pageRequest(const Call& call) {
  PageRequest request;
  request.page = positiveParam(call, "page", 1);
  // A per_page of 500 becomes 100, while 0 or -5 becomes 20, so perPage is at least 1 and safe to
  // divide by.
  request.perPage = std::min(positiveParam(call, "per_page", kDefaultPerPage), kMaxPerPage);
  return request;
}

// Dividing the total avoids multiplying by a huge page number. With 20 per page, 45 rows and 40
// rows both allow pages up to 3; for 40 rows page 3 is the empty one.
bool pageWithin(std::int64_t total, const PageRequest& page) { return page.page <= total / page.perPage + 1; }

Json pageEnvelope(std::vector<Json> rows, const PageRequest& page) {
  const auto total = static_cast<std::int64_t>(rows.size());
  std::vector<Json> pageRows;
  // The multiplication cannot overflow for pages within the list.
  if (pageWithin(total, page)) {
    const auto first = (page.page - 1) * page.perPage;
    for (auto index = first; index < total && index < first + page.perPage; ++index)
      pageRows.push_back(std::move(rows[static_cast<std::size_t>(index)]));
  }
  return pageEnvelopeOf(std::move(pageRows), total, page);
}

Json pageEnvelopeOf(std::vector<Json> pageRows, std::int64_t total, const PageRequest& page) {
  Json data = Json::array();
  for (auto& row : pageRows) data.push_back(std::move(row));
  // Rounds up: 45 rows at 20 per page give 64 / 20 = 3. An empty list gives 0, raised to 1.
  const auto lastPage = std::max<std::int64_t>(1, (total + page.perPage - 1) / page.perPage);
  return Json{{"id", 0},
              {"data", std::move(data)},
              {"total", total},
              {"current_page", page.page},
              {"per_page", page.perPage},
              {"last_page", lastPage}};
}

std::int64_t nextRecordId(Store& store, std::string_view kind) { return store.highestId(kind) + 1; }

std::string timestampText(std::int64_t seconds) { return utcText(seconds, "%Y-%m-%d %H:%M:%S"); }
std::string dateText(std::int64_t seconds) { return utcText(seconds, "%Y-%m-%d"); }

void sortNewestFirst(std::vector<Json>& rows, const char* timeKey) {
  std::stable_sort(rows.begin(), rows.end(), [timeKey](const Json& a, const Json& b) {
    // Comparing text gives time order only while the values share one fixed-width, year-first
    // format. A row without the key counts as empty text and sorts last.
    auto at = a.value(timeKey, std::string()), bt = b.value(timeKey, std::string());
    if (at != bt) return at > bt;
    return a.value("id", std::int64_t{0}) > b.value("id", std::int64_t{0});
  });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace account_data

}  // namespace standin
