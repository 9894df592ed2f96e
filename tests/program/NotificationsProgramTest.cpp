// The notifications through the real program: an order's status change arrives as a push with the
// restaurant's picture, the notifications centre lists it and opens its receipt, and the preferences saved
// on the preferences screen are what the stand-in holds, also after a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace notifications_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-notifications-program-") {}
};

// The demo diner's seven notification preferences as the stand-in keeps them.
std::vector<std::int64_t> storedPreferences(const fs::path& folder) {
  std::vector<std::int64_t> codes;
  auto record = storedCustomer(folder, 1);
  if (!record) return codes;
  for (const char* key : {"order_place", "order_accept", "order_reject", "order_delivered", "book_table", "book_status",
                          "important_update"})
    codes.push_back(record->value(key, std::int64_t{-1}));
  return codes;
}

TEST(NotificationsProgram, AnOrderPushShowsItsPictureAndTheCentreOpensItsReceiptAndPreferencesAreKept) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));

  auto app = startApp(folder.path, "second.log");
  auto url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  const std::string serviceUrl = *url;
  ASSERT_TRUE(waitFor(*app, "identifier", "home.notifications"));
  ASSERT_TRUE(testing::settle(*app));

  // The restaurant's till marks the diner's placed order delivered; the push names the restaurant's picture.
  ASSERT_EQ(moveOrder(serviceUrl, "5046", "Delivered"), 200);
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
  ASSERT_TRUE(waitFor(*app, "identifier", "DineReceiptView")) << screenDump(*app);
  const auto order = storedRecords(folder.path, "order", 1).at(5046);
  EXPECT_TRUE(waitFor(*app, "text", "Order No. " + order.value("order_number", std::string())));

  // E-mail only, from the account tab's settings: push off, e-mail on.
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "DineReceiptView"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "NotificationView"));
  // The page shows the diner's record as the device keeps it: the account tab on the way asked the stand-in for
  // it, so the seed's push only.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*app, "notification", "NotificationSettingView"));
  ASSERT_TRUE(testing::settle(*app));
  EXPECT_EQ(switchStatesIn(screenDump(*app)), (std::vector<std::string>{"on", "off", "off"})) << "push, SMS, e-mail";
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "NotificationSettingView"));
  ASSERT_TRUE(tap(*app, "settings.notification"));
  ASSERT_TRUE(waitFor(*app, "identifier", "NotificationSettingView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::chooseEmailOnly(*app, folder.path));
  ASSERT_TRUE(testing::quitAndExit(*app));
  EXPECT_EQ(storedPreferences(folder.path), std::vector<std::int64_t>(7, 4));

  auto again = startApp(folder.path, "third.log");
  ASSERT_TRUE(waitFor(*again, "identifier", "home.notifications"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*again, "notification", "NotificationSettingView"));
  ASSERT_TRUE(testing::settle(*again));
  EXPECT_EQ(switchStatesIn(screenDump(*again)), (std::vector<std::string>{"off", "off", "on"})) << "push, SMS, e-mail";
  EXPECT_EQ(storedPreferences(folder.path), std::vector<std::int64_t>(7, 4));
  ASSERT_TRUE(testing::quitAndExit(*again));
}

TEST(NotificationsProgram, APushTappedWhileSignedOutAsksForASignInAndThenOpensItsOrder) {
  TempFolder folder;
  {
    // A guest past the onboarding, with an address chosen.
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    defaults.set("is_welecome", true);
    defaults.set("is_locationManage", true);
    defaults.set("selected_address", testing::demoDinerHomeAddress());
  }
  auto app = startApp(folder.path, "signed-out.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
  ASSERT_TRUE(tap(*app, "signin.skip"));
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(testing::settle(*app));

  // A restaurant's chat needs the diner: no empty conversation with an input.
  ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "restaurantchat"}, {"restaurant_id", "13"}}));
  ASSERT_TRUE(waitFor(*app, "text", "Sign in to read this chat with the restaurant.")) << screenDump(*app);
  EXPECT_FALSE(isShown(*app, "identifier", "chat.input"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "push.signInNeeded"));

  // Nor an order's tracking of nothing: it asks for a sign-in, and once signed in it follows the order.
  ASSERT_TRUE(tapPush(*app, {{"order_id", "5046"}, {"type", "order"}, {"order_status", "Accepted"}}));
  ASSERT_TRUE(waitFor(*app, "text", "Sign in to follow this order.")) << screenDump(*app);
  EXPECT_FALSE(isShown(*app, "identifier", "OrderTrakingView")) << "no tracking of an order it cannot read";
  ASSERT_TRUE(tap(*app, "push.signIn"));
  ASSERT_TRUE(waitFor(*app, "text", "Please sign in or create an account"));
  ASSERT_TRUE(fillIn(*app, "signin.email", "diner@yumbora.test"));
  ASSERT_TRUE(fillIn(*app, "signin.password", "demo-diner-1"));
  ASSERT_TRUE(tap(*app, "signin.signIn"));
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView")) << screenDump(*app);
  const auto order = storedRecords(folder.path, "order", 1).at(5046);
  EXPECT_TRUE(waitFor(*app, "text", "Order No: " + order.value("order_number", std::string()))) << screenDump(*app);
  EXPECT_FALSE(isShown(*app, "identifier", "push.signInNeeded"));
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace notifications_program_test
}  // namespace yumbora
