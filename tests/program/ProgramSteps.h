#pragma once

// The steps every program test takes with the real program: start it on a data folder, wait for what it shows,
// tap once it has settled, type, open pages and pushes, and read what the embedded stand-in stored.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora::testing::steps {

using platform::foundation::Json;

// `YUMBORA_APP_PROGRAM` started headless with automation in test mode on `folder`, logging to `log` there.
std::unique_ptr<AppProcess> startApp(const std::filesystem::path& folder, const std::string& log);
// The address of the program's embedded stand-in, once the program has named it.
std::optional<std::string> serviceUrlOf(AppProcess& app);
// A first run on the fresh `folder`, after which the demo diner is signed in there with `address` chosen: the
// next start is signed in. Fails the test (fatally) when the first run does not come up or does not end.
void signInOnFirstRun(const std::filesystem::path& folder, const Json& address = demoDinerHomeAddress(),
                      const std::string& log = "first.log");

bool answeredOk(const std::optional<Json>& answer);

// Waits up to `seconds` until the element named by `key` ("identifier" or "text") and `value` is shown.
bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = kWaitSeconds);
// A flag where the seconds go would wait a second: whether to wait for the element to go is `waitGone`.
template <class Flag>
requires std::same_as<Flag, bool>
bool waitFor(AppProcess& app, const char* key, const std::string& value, Flag) = delete;
// Waits up to `seconds` until no element named by `key` and `value` is shown.
bool waitGone(AppProcess& app, const char* key, const std::string& value, double seconds = kWaitSeconds);
// Whether the element is shown now, without waiting.
bool isShown(AppProcess& app, const char* key, const std::string& value);
// The screen as the program dumps it, for a failure's message.
std::string screenDump(AppProcess& app);
// Where the element named by `identifier` is drawn now ("x", "y", "width", "height"), or nothing.
std::optional<Json> frameOf(AppProcess& app, const std::string& identifier);

// Taps once the program has settled; true when the tap was answered and something took it.
bool tap(AppProcess& app, const char* key, const std::string& value);
bool tap(AppProcess& app, const std::string& identifier);
bool tapText(AppProcess& app, const std::string& text);
// Taps once the program has settled; true when the tap was answered, whether or not anything took it.
bool tapAnswered(AppProcess& app, const char* key, const std::string& value);
// A touch at a point of the window; true when something took it.
bool tapAt(AppProcess& app, double x, double y);
// Focuses a field by its identifier, empties it, types `text`, and touches (`x`, `y`), a clear place of the screen,
// so the keyboard goes away; true when the field took the tap and the text.
bool fillIn(AppProcess& app, const std::string& identifier, const std::string& text, double x = 4, double y = 60);
// Types into the focused field; true when it was answered.
bool typeText(AppProcess& app, const std::string& text);
// Taps the field `identifier` once the program has settled and types `text`; true when both were answered.
bool typeInto(AppProcess& app, const std::string& identifier, const std::string& text);
// Scrolls the scroll view holding the element `inside` by `dy` points.
bool scrollBy(AppProcess& app, const std::string& inside, double dy);
bool openPage(AppProcess& app, const std::string& page);
// The states ("on" or "off") of the switches in a dump of the screen, top to bottom.
std::vector<std::string> switchStatesIn(const std::string& dump);

// The answer of a wait for a shown notification (with its "notification"), or nothing when none came in time.
std::optional<Json> waitForNotification(AppProcess& app, double seconds = kWaitSeconds);
// Waits until the latest shown notification's text holds `words` (a later push may still be on its way when an
// earlier one is shown); its answer, or nothing when none came in time.
std::optional<Json> waitForNotificationSaying(AppProcess& app, const std::string& words, double seconds = kWaitSeconds);
// Opens the latest shown notification, as the diner tapping it.
bool openLatestNotification(AppProcess& app);
// Hands the program a push whose "data" is `data`, tapped by the diner.
bool tapPush(AppProcess& app, const Json& data);

// The stand-in's test-mode door at `path` (e.g. "/test-mode/order-status") with a form; its status, 0 for none.
int postToStandIn(const std::string& serviceUrl, const std::string& path,
                  const std::multimap<std::string, std::string>& form);
// The stand-in's test-mode door at `path` with a JSON body; its status, 0 for none.
int postJsonToStandIn(const std::string& serviceUrl, const std::string& path, const Json& body);
// The restaurant's till moves an order on; the stand-in pushes the change to the diner's device.
int moveOrder(const std::string& serviceUrl, const std::string& orderId, const std::string& status);

// The latest one-time code the stand-in e-mailed, read through its test-mode outbox; empty when there is none.
std::string lastEmailedCode(const std::string& serviceUrl);

// The stand-in's records of `kind` (of `parent`, when given) by id, read from its database file in the
// program's data folder `folder`; the program should have ended, or at least settled.
std::map<std::int64_t, Json> storedRecords(const std::filesystem::path& folder, std::string_view kind,
                                           std::optional<std::int64_t> parent = std::nullopt);
// The records of `kind` and `parent` that were not in `before`.
std::map<std::int64_t, Json> storedSince(const std::filesystem::path& folder, std::string_view kind,
                                         std::int64_t parent, const std::map<std::int64_t, Json>& before);
// A customer's record as the stand-in keeps it, or nothing.
std::optional<Json> storedCustomer(const std::filesystem::path& folder, std::int64_t id);
// A customer's record found by e-mail address, with its id in "id", or nothing.
std::optional<Json> storedCustomerByEmail(const std::filesystem::path& folder, const std::string& email);
// Keeps the restaurant open every evening until a minute to midnight, for delivery and collection alike, in the
// stand-in's database, so its order times are on offer late in the day; the program should not be running.
void keepOpenUntilMidnight(const std::filesystem::path& folder, std::int64_t restaurant);

}  // namespace yumbora::testing::steps
