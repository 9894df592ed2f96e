/*
 * Loads the account seed files into the store, driven by a table that ties each file to a record
 * kind and the field naming its parent. Rows are checked and stored one at a time, so a bad row
 * throws after earlier ones were written, and undoing those is left to the caller's transaction.
 * Bookings first have their relative days turned into dates. FAQs and rewards are stored whole as
 * settings instead of as records.
 */
#include "service/AccountDataSeed.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "service/AccountDataEndpoints.h"

namespace standin {

namespace {

struct AccountSeedFile {
  const char* file;
  const char* kind;
  const char* parentKey;  // empty: none
};

constexpr AccountSeedFile kAccountSeedFiles[] = {
    {"account_orders.json", "order", "customer_id"},
    {"account_order_reviews.json", "review", "restaurant_id"},
    {"account_bookings.json", "booking", "customer_id"},
    {"account_dinein_orders.json", "dinein_order", "customer_id"},
    {"account_wallet_history.json", "wallet_entry", "customer_id"},
    {"account_referrals.json", "referral", "referrer_id"},
    {"account_help.json", "account_help", ""},
};

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Gives null for a file that cannot be opened, which callers take as nothing to seed. Parsing runs
// without exceptions so that the error thrown here can name the file.
Json readAccountSeed(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) return Json();
  std::stringstream text;
  text << file.rdbuf();
  auto json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) throw std::runtime_error("seed file is not JSON: " + path.string());
  return json;
}

// "booking_in_days" and "created_days_before" become the booking's day and its request time.
void placeBookingInTime(Json& booking, std::int64_t today) {
  if (booking.contains("booking_in_days") && booking["booking_in_days"].is_number_integer()) {
    // Seeded on 30 May, a value of 2 gives 1 June; a negative value gives a past day.
    booking["booking_date"] =
        account_data::dateText(today + booking["booking_in_days"].get<std::int64_t>() * kSecondsPerDay);
    booking.erase("booking_in_days");
  }
  if (booking.contains("created_days_before") && booking["created_days_before"].is_number_integer()) {
    // Since today is midnight UTC, adding 14:07 stays within the same day and agrees with the
    // fixed time appended below.
    auto created = today - booking["created_days_before"].get<std::int64_t>() * kSecondsPerDay + 14 * 3600 + 7 * 60;
    booking["created"] = account_data::dateText(created) + "T14:07:00.000000Z";
    booking["updated"] = booking["created"];
    booking.erase("created_days_before");
  }
}

}  // namespace

void seedAccountData(Store& store, const std::filesystem::path& folder) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Drops the seconds since midnight UTC, so all bookings in one run count from the same day.
  const std::int64_t today = now - now % kSecondsPerDay;
  for (const auto& seed : kAccountSeedFiles) {
    auto rows = readAccountSeed(folder / seed.file);
    if (rows.is_null()) continue;
    if (!rows.is_array()) throw std::runtime_error(std::string("seed file is not a list: ") + seed.file);
    for (auto& row : rows) {
      if (!row.is_object() || !row.contains("id") || !row["id"].is_number_integer())
        throw std::runtime_error(std::string("seed record without an integer id in ") + seed.file);
      if (std::string_view(seed.kind) == "booking") placeBookingInTime(row, today);
      std::optional<std::int64_t> parent;
      // An empty parentKey ends the test before any lookup. A row whose parent field is missing or
      // not an integer is still stored, without a parent.
      if (*seed.parentKey && row.contains(seed.parentKey) && row[seed.parentKey].is_number_integer())
        parent = row[seed.parentKey].get<std::int64_t>();
      store.putRecord(seed.kind, row["id"].get<std::int64_t>(), parent, row);
    }
  }
  for (const auto& [file, setting] :
       {std::pair{"account_faqs.json", "faqs"}, std::pair{"account_rewards.json", "rewards"}}) {
    auto body = readAccountSeed(folder / file);
    // Unlike the lists above, a body of the wrong shape is skipped here without an error.
    if (body.is_object()) store.putSetting(setting, body);
  }
}

}  // namespace standin
