// The notifications through the real program: an order's status change arrives as a push with the
// restaurant's picture, the notifications centre lists it and opens its receipt, and the preferences saved
// on the preferences screen are what the stand-in holds, also after a restart.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <sstream>
#include <tuple>

#include "service/Database.h"
#include "tests/program/AppProcess.h"
#include "tests/program/DemoDiner.h"

namespace yumbora {
namespace notifications_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-notifications-program-") {}
};

std::unique_ptr<AppProcess> startApp(const TempFolder& folder, const std::string& errorName) {
  return testing::startHeadlessApp(YUMBORA_APP_PROGRAM, folder.path, errorName);
}

bool waitFor(AppProcess& app, const char* key, const std::string& value, double seconds = 30) {
  return testing::waitForElement(app, key, value, seconds);
}

bool tap(AppProcess& app, const std::string& identifier) {
  auto answer = testing::tapSettled(app, "identifier", identifier);
  return answer && (*answer)["ok"] == true && (*answer)["handled"] == true;
}

bool found(AppProcess& app, const std::string& identifier) {
  auto answer = app.command(Json{{"command", "find"}, {"identifier", identifier}});
  return answer && (*answer)["found"] == true;
}

// The demo diner's seven notification preferences as the stand-in keeps them.
std::vector<std::int64_t> storedPreferences(const fs::path& folder) {
  standin::Database database(folder / "service" / "service.sqlite");
  auto rows = database.prepare("SELECT record FROM customers WHERE id = 1");
  std::vector<std::int64_t> codes;
  if (!rows.step()) return codes;
  auto record = Json::parse(rows.text(0), nullptr, false);
  for (const char* key : {"order_place", "order_accept", "order_reject", "order_delivered", "book_table", "book_status",
                          "important_update"})
    codes.push_back(record.value(key, std::int64_t{-1}));
  return codes;
}

// The states of the switches on screen, top to bottom, from the host's dump ("Toggle (x, y, w, h) on").
std::vector<std::string> switchStates(const std::string& dump) {
  std::vector<std::string> states;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    auto start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 8, "Toggle (") != 0) continue;
    states.push_back(line.substr(line.rfind(' ') + 1));
  }
  return states;
}

TEST(NotificationsProgram, AnOrderPushShowsItsPictureAndTheCentreOpensItsReceiptAndPreferencesAreKept) {
  TempFolder folder;
  std::string serviceUrl;
  {
    auto app = startApp(folder, "first.log");
    ASSERT_TRUE(app->isRunning());
    auto url = app->awaitErrorLine("yumbora: embedded service on ");
    ASSERT_TRUE(url);
    auto token = app->awaitErrorLine("FCM registration token: ");
    ASSERT_TRUE(token);
    testing::signInAsTheDemoDiner(folder.path, *url, *token, testing::demoDinerHomeAddress());
    ASSERT_TRUE(testing::quitAndExit(*app));
  }

  auto app = startApp(folder, "second.log");
  auto url = app->awaitErrorLine("yumbora: embedded service on ");
  ASSERT_TRUE(url);
  serviceUrl = *url;
  ASSERT_TRUE(waitFor(*app, "identifier", "home.notifications", 60));
  ASSERT_TRUE(testing::settle(*app));

  // The restaurant's till marks the diner's placed order delivered; the push names the restaurant's picture.
  httplib::Client client(serviceUrl);
  client.set_read_timeout(30, 0);
  auto moved = client.Post("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Delivered"}});
  ASSERT_TRUE(moved && moved->status == 200);
  auto shown =
      app->command(Json{{"command", "wait"}, {"notification", true}, {"timeout", 60}}, std::chrono::seconds(90));
  ASSERT_TRUE(shown && (*shown)["ok"] == true) << (shown ? shown->dump() : "no answer");
  const auto& notification = (*shown)["notification"];
  EXPECT_EQ(notification["title"], "Order update");
  ASSERT_EQ(notification["attachments"].size(), 1u) << notification.dump();
  EXPECT_EQ(notification["attachments"][0]["type"], "public.png");
  EXPECT_GT(notification["attachments"][0]["bytes"].get<std::int64_t>(), 0);
  auto picture = folder.path / "push.png";
  auto drawn = app->command(Json{{"command", "png"}, {"notification", true}, {"path", picture.string()}});
  ASSERT_TRUE(drawn && (*drawn)["ok"] == true) << (drawn ? drawn->dump() : "no answer");
  EXPECT_GT(fs::file_size(picture), 0u);

  // The centre lists it first under "Order"; its row opens the order's receipt.
  ASSERT_TRUE(tap(*app, "home.notifications"));
  ASSERT_TRUE(waitFor(*app, "text", "Recent"));
  ASSERT_TRUE(tap(*app, "notifications.section.Order"));
  ASSERT_TRUE(waitFor(*app, "identifier", "notification.row.12"));
  ASSERT_TRUE(waitFor(*app, "text", "Your order #YB310322 from Spice Route is Delivered."));
  ASSERT_TRUE(tap(*app, "notification.row.12"));
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_TRUE(found(*app, "DineReceiptView") || found(*app, "unavailable.DineReceiptView"));

  // E-mail only: push off, e-mail on.
  auto opened = app->command(Json{{"command", "open-page"}, {"page", "notificationSettingView"}});
  ASSERT_TRUE(opened && (*opened)["ok"] == true);
  ASSERT_TRUE(waitFor(*app, "identifier", "NotificationSettingView"));
  ASSERT_TRUE(testing::settle(*app));
  auto before = app->command(Json{{"command", "dump"}});
  ASSERT_TRUE(before && (*before)["ok"] == true);
  auto states = switchStates((*before)["tree"].get<std::string>());
  ASSERT_EQ(states.size(), 3u);
  for (const auto& [index, row, wanted] : {std::tuple{0, "push", "off"}, {1, "sms", "off"}, {2, "email", "on"}}) {
    if (states[index] == wanted) continue;
    ASSERT_TRUE(tap(*app, std::string("notificationSettings.") + row + ".switch")) << row;
    ASSERT_TRUE(testing::settle(*app));
  }
  ASSERT_TRUE(testing::quitAndExit(*app));
  EXPECT_EQ(storedPreferences(folder.path), std::vector<std::int64_t>(7, 4));

  auto again = startApp(folder, "third.log");
  ASSERT_TRUE(waitFor(*again, "identifier", "home.notifications", 60));
  auto reopened = again->command(Json{{"command", "open-page"}, {"page", "notificationSettingView"}});
  ASSERT_TRUE(reopened && (*reopened)["ok"] == true);
  ASSERT_TRUE(waitFor(*again, "identifier", "NotificationSettingView"));
  ASSERT_TRUE(testing::settle(*again));
  auto tree = again->command(Json{{"command", "dump"}});
  ASSERT_TRUE(tree && (*tree)["ok"] == true);
  EXPECT_EQ(switchStates((*tree)["tree"].get<std::string>()), (std::vector<std::string>{"off", "off", "on"}))
      << "push, SMS, e-mail";
  EXPECT_EQ(storedPreferences(folder.path), std::vector<std::int64_t>(7, 4));
  ASSERT_TRUE(testing::quitAndExit(*again));
}

}  // namespace notifications_program_test
}  // namespace yumbora
