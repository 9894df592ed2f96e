#include "tests/program/ProgramSteps.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <sstream>

#include "platform/foundation/JsonText.h"
#include "service/Database.h"
#include "tests/program/StandInClient.h"

namespace yumbora::testing::steps {

namespace fs = std::filesystem;

std::unique_ptr<AppProcess> startApp(const fs::path& folder, const std::string& log) {
  return startHeadlessApp(YUMBORA_APP_PROGRAM, folder, log);
}

// The text must match the start of the program's own error line exactly, since that line is the
// only place the address is learned from.
std::optional<std::string> serviceUrlOf(AppProcess& app) { return app.awaitErrorLine("yumbora: embedded service on "); }

// Returns nothing because gtest's ASSERT macros need a void function. They leave only this
// function, so a caller has to wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well. The
// program must still be running at the sign-in, which talks to its embedded service, and must have
// ended before the next start uses the same folder.
void signInOnFirstRun(const fs::path& folder, const Json& address, const std::string& log) {
  auto app = startApp(folder, log);
  ASSERT_TRUE(app->isRunning()) << "the first run did not start";
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl) << "the first run named no service";
  auto token = app->awaitErrorLine("FCM registration token: ");
  ASSERT_TRUE(token) << "the first run named no push token\n" << app->errorTail();
  signInAsTheDemoDiner(folder, *serviceUrl, *token, address);
  ASSERT_TRUE(quitAndExit(*app)) << "the first run did not end when asked";
}

bool answeredOk(const std::optional<Json>& answer) { return answer && (*answer)["ok"] == true; }

bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds) {
  return waitForElement(app, key, value, seconds);
}

// The final `true` turns the same wait round, so it succeeds on absence instead of presence.
bool waitGone(AppProcess& app, const char* key, const std::string& value, double seconds) {
  return waitForElement(app, key, value, seconds, true);
}

bool isShown(AppProcess& app, const char* key, const std::string& value) {
  // `key` becomes the field name itself: "text" with "Ok" sends {"command": "find", "text": "Ok"}.
  auto answer = app.command(Json{{"command", "find"}, {key, value}});
  return answeredOk(answer) && (*answer)["found"] == true;
}

std::string screenDump(AppProcess& app) {
  auto answer = app.command(Json{{"command", "dump"}});
  // A plain phrase stands in for a failed dump, so the result can be streamed into an assertion
  // message without a check.
  if (!answeredOk(answer) || !(*answer)["tree"].is_string()) return "(no dump)";
  return (*answer)["tree"].get<std::string>();
}

std::optional<Json> frameOf(AppProcess& app, const std::string& identifier) {
  auto answer = app.command(Json{{"command", "find"}, {"identifier", identifier}});
  // A missing "found" reads as null, which differs from true, so an incomplete answer also gives
  // nothing.
  if (!answer || (*answer)["found"] != true) return std::nullopt;
  return (*answer)["frame"];
}

bool tap(AppProcess& app, const char* key, const std::string& value) {
  auto answer = tapSettled(app, key, value);
  // "ok" says the command was carried out and "handled" that something on the screen took the
  // touch; a tap on an inert element passes the first and fails the second.
  return answeredOk(answer) && (*answer)["handled"] == true;
}

bool tap(AppProcess& app, const std::string& identifier) { return tap(app, "identifier", identifier); }

bool tapText(AppProcess& app, const std::string& text) { return tap(app, "text", text); }

bool tapAnswered(AppProcess& app, const char* key, const std::string& value) {
  return answeredOk(tapSettled(app, key, value));
}

bool tapAt(AppProcess& app, double x, double y) {
  auto answer = app.command(Json{{"command", "tap"}, {"x", x}, {"y", y}});
  return answeredOk(answer) && (*answer)["handled"] == true;
}

bool typeText(AppProcess& app, const std::string& text) {
  return answeredOk(app.command(Json{{"command", "type"}, {"text", text}}));
}

bool typeInto(AppProcess& app, const std::string& identifier, const std::string& text) {
  // Nothing is typed when the tap went unanswered, so the text can't land in a field focused
  // earlier. Existing text is kept; `fillIn` is the one that clears first.
  return tapAnswered(app, "identifier", identifier) && typeText(app, text);
}

bool fillIn(AppProcess& app, const std::string& identifier, const std::string& text, double x, double y) {
  const bool typed = tap(app, identifier) && answeredOk(app.command(Json{{"command", "clear"}})) && typeText(app, text);
  // Sent even when typing failed, and its own result is ignored, because a clear place may have
  // nothing to take the touch.
  tapAt(app, x, y);
  return typed;
}

bool scrollBy(AppProcess& app, const std::string& inside, double dy) {
  return answeredOk(app.command(Json{{"command", "scroll"}, {"identifier", inside}, {"dy", dy}}));
}

bool openPage(AppProcess& app, const std::string& page) {
  auto answer = app.command(Json{{"command", "open-page"}, {"page", page}});
  if (!answeredOk(answer))
    std::cerr << "open-page " << page << ": " << (answer ? platform::foundation::compactJsonText(*answer) : "no answer")
              << '\n';
  return answeredOk(answer);
}

std::vector<std::string> switchStatesIn(const std::string& dump) {
  // A switch's line reads "Toggle (x, y, w, h) on".
  std::vector<std::string> states;
  // For the line "  Toggle (10, 20, 51, 31) on", the indent is skipped, the eight characters
  // "Toggle (" match, and the text after the last space, "on", is kept. Blank lines and other
  // elements are passed over.
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    auto start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 8, "Toggle (") != 0) continue;
    states.push_back(line.substr(line.rfind(' ') + 1));
  }
  return states;
}

std::optional<Json> waitForNotification(AppProcess& app, double seconds) {
  // The program itself waits up to `seconds` before answering, so the answer is given that long
  // plus the usual answer time. The cast drops fractions: 2.5 allows 2 seconds plus `kAnswerTime`,
  // while the program is still told 2.5.
  auto answer = app.command(Json{{"command", "wait"}, {"notification", true}, {"timeout", seconds}},
                            std::chrono::seconds(int(seconds)) + AppProcess::kAnswerTime);
  if (!answeredOk(answer)) return std::nullopt;
  return answer;
}

std::optional<Json> waitForNotificationSaying(AppProcess& app, const std::string& words, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The deadline is checked between rounds only, and each round may wait the full `seconds` again,
  // so the whole call can last longer than `seconds`.
  while (std::chrono::steady_clock::now() < end) {
    auto answer = waitForNotification(app, seconds);
    if (!answer) return std::nullopt;
    const auto& shown = (*answer)["notification"];
    if (shown.value("title", "").find(words) != std::string::npos ||
        shown.value("body", "").find(words) != std::string::npos)
      return answer;
    // The push that says it may still be on its way: let what is under way finish before asking again.
    if (!settle(app)) return std::nullopt;
  }
  return std::nullopt;
}

bool openLatestNotification(AppProcess& app) { return answeredOk(app.command(Json{{"command", "open-notification"}})); }

bool tapPush(AppProcess& app, const Json& data) {
  // The program receives {"payload": {"data": ...}}, so callers pass only the inner data.
  return answeredOk(app.command(Json{{"command", "push"}, {"payload", {{"data", data}}}, {"tap", true}}));
}

int postToStandIn(const std::string& serviceUrl, const std::string& path,
                  const std::multimap<std::string, std::string>& form) {
  auto client = standInClient(serviceUrl);
  auto result = client.Post(path, httplib::Params(form.begin(), form.end()));
  return result ? result->status : 0;
}

int postJsonToStandIn(const std::string& serviceUrl, const std::string& path, const Json& body) {
  auto client = standInClient(serviceUrl);
  auto result = client.Post(path, body.dump(), "application/json");
  return result ? result->status : 0;
}

int moveOrder(const std::string& serviceUrl, const std::string& orderId, const std::string& status) {
  return postToStandIn(serviceUrl, "/test-mode/order-status", {{"order_id", orderId}, {"status", status}});
}

std::string lastEmailedCode(const std::string& serviceUrl) {
  auto client = standInClient(serviceUrl);
  auto result = client.Get("/test-mode/outbox?channel=email");
  if (!result || result->status != 200) return {};
  // With exceptions turned off, a malformed body parses to a discarded value, which fails the
  // object check below and gives an empty code.
  auto json = Json::parse(result->body, nullptr, false);
  if (!json.is_object() || !json["messages"].is_array() || json["messages"].empty()) return {};
  // The last message in the outbox is taken as the latest; one without a code gives an empty
  // string.
  return json["messages"].back().value("code", "");
}

namespace {

fs::path standInFile(const fs::path& folder) { return folder / "service" / "service.sqlite"; }

}  // namespace

std::map<std::int64_t, Json> storedRecords(const fs::path& folder, std::string_view kind,
                                           std::optional<std::int64_t> parent) {
  std::map<std::int64_t, Json> records;
  standin::Database database(standInFile(folder));
  // The second placeholder exists only in the query with a parent, so it is bound under the same
  // condition.
  auto rows = database.prepare(parent ? "SELECT id, body FROM records WHERE kind = ?1 AND parent = ?2"
                                      : "SELECT id, body FROM records WHERE kind = ?1");
  rows.bind(1, kind);
  if (parent) rows.bind(2, *parent);
  while (rows.step()) records[rows.integer(0)] = Json::parse(rows.text(1), nullptr, false);
  return records;
}

std::map<std::int64_t, Json> storedSince(const fs::path& folder, std::string_view kind, std::int64_t parent,
                                         const std::map<std::int64_t, Json>& before) {
  auto records = storedRecords(folder, kind, parent);
  // Compares ids alone: with 701 before and 701 and 702 now, only 702 remains, even if 701 has
  // changed meanwhile.
  std::erase_if(records, [&](const auto& entry) { return before.contains(entry.first); });
  return records;
}

std::optional<Json> storedCustomer(const fs::path& folder, std::int64_t id) {
  standin::Database database(standInFile(folder));
  auto rows = database.prepare("SELECT record FROM customers WHERE id = ?1");
  rows.bind(1, id);
  if (!rows.step()) return std::nullopt;
  // A row whose text is not valid JSON still gives a value, a discarded one; nothing is returned
  // only when the row is absent.
  return Json::parse(rows.text(0), nullptr, false);
}

std::optional<Json> storedCustomerByEmail(const fs::path& folder, const std::string& email) {
  standin::Database database(standInFile(folder));
  auto rows = database.prepare("SELECT id, record FROM customers WHERE email = ?1");
  rows.bind(1, email);
  if (!rows.step()) return std::nullopt;
  auto record = Json::parse(rows.text(1), nullptr, false);
  // Checked before the id is added, since a string key can't be set on a discarded value or an
  // array.
  if (!record.is_object()) return std::nullopt;
  // The id is a column of its own, so it is copied into the record for callers who know only the
  // e-mail address.
  record["id"] = rows.integer(0);
  return record;
}

void keepOpenUntilMidnight(const fs::path& folder, std::int64_t restaurant) {
  auto record = storedRecords(folder, "restaurant");
  auto found = record.find(restaurant);
  ASSERT_NE(found, record.end()) << "restaurant " << restaurant << " is in the stand-in";
  Json body = found->second;
  // Collection takes the delivery hours: the seed's restaurants have no collection hours of their own.
  for (const char* day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"}) {
    // Set before the copying loop, so the late closing time reaches collection too:
    // "monday_second_closetime" becomes "11:59 PM" and is then copied to
    // "pick_monday_second_closetime". Fields the record lacks are skipped.
    body[std::string(day) + "_second_closetime"] = "11:59 PM";
    for (const char* field :
         {"_status", "_first_opentime", "_first_closetime", "_second_opentime", "_second_closetime"})
      if (body.contains(std::string(day) + field))
        body["pick_" + std::string(day) + field] = body[std::string(day) + field];
  }
  standin::Database database(standInFile(folder));
  auto update = database.prepare("UPDATE records SET body = ?1 WHERE kind = 'restaurant' AND id = ?2");
  // Held in a named string so that the bound text still exists when the statement runs.
  const std::string written = body.dump();
  update.bind(1, written);
  update.bind(2, restaurant);
  // The update takes effect only at this step; preparing and binding change nothing in the file.
  update.step();
}

}  // namespace yumbora::testing::steps
