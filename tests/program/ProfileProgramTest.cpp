// The diner's own account in the real program against its embedded stand-in: a new name and photo saved from
// edit profile reach the service and the account tab, settings open, sign-out returns to sign-in and signing in
// again works; a second account deleted from settings leaves its session token refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/BuildConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/StandInClient.h"

namespace yumbora {
namespace profile_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;

struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-profile-program-") {}
};

bool typeInto(AppProcess& app, const std::string& identifier, const std::string& text, bool clearFirst = false) {
  bool ok = tap(app, "identifier", identifier);
  if (clearFirst) ok = ok && app.command(Json{{"command", "clear"}}).has_value();
  auto typed = app.command(Json{{"command", "type"}, {"text", text}});
  // Clear of the pages' back buttons at the top.
  app.command(Json{{"command", "tap"}, {"x", 195}, {"y", 790}});
  return ok && typed && (*typed)["handled"] == true;
}

bool revealAndTap(AppProcess& app, const std::string& identifier) {
  testing::revealInScroll(app, identifier, identifier);
  return tap(app, "identifier", identifier);
}

// A diner of the seed signed in on `folder` as the sign-in screen leaves the device, with the diner's name
// stored; the session token, so the test can ask the service with it afterwards.
std::string signInOn(const TempFolder& folder, const std::string& username, const std::string& password,
                     std::int64_t customerId, const std::string& firstName, const std::string& lastName,
                     const std::string& phone) {
  auto app = startApp(folder.path, "first.log");
  auto serviceUrl = serviceUrlOf(*app);
  EXPECT_TRUE(serviceUrl);
  if (!serviceUrl) return {};
  auto client = standInClient(*serviceUrl);
  auto result = client.Post(
      std::string(config::apiPath()) + "users/login/",
      httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}},
      httplib::Params{{"username", username}, {"password", password}, {"device_name", "iOS"}, {"role_id", "5"}});
  EXPECT_TRUE(result && result->status == 200);
  EXPECT_TRUE(testing::quitAndExit(*app));
  if (!result || result->status != 200) return {};
  auto token = result->get_header_value("x-token");
  testing::keepSessionTokens(folder.path, token, result->get_header_value("x-refresh-token"));
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  defaults.set("is_login", true);
  defaults.set("is_welecome", true);
  defaults.set("is_locationManage", true);
  defaults.set("customer_id", customerId);
  defaults.set("selected_address", testing::demoDinerHomeAddress());
  testing::storeDinerRecord(folder.path, {customerId, username, firstName, lastName, phone});
  return token;
}

TEST(ProfileProgram, ANewNameAndPhotoReachTheServiceAndSigningOutAndInAgainWorks) {
  TempFolder folder;
  ASSERT_FALSE(signInOn(folder, "diner@yumbora.test", "demo-diner-1", 1, "Demo", "Diner", "07700900123").empty());
  const auto filmed = testing::account_steps::writeAPhoto(folder.path);
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(tap(*app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ProfileViewNew"));
  ASSERT_TRUE(waitFor(*app, "text", "Demo Diner"));

  ASSERT_TRUE(openPage(*app, "editprofile"));
  ASSERT_TRUE(waitFor(*app, "identifier", "EditProfileView"));
  ASSERT_TRUE(typeInto(*app, "editprofile.name", "Ann Smith", true));
  ASSERT_TRUE(tap(*app, "identifier", "editprofile.save"));
  ASSERT_TRUE(waitFor(*app, "text", "Successfully Update"));
  ASSERT_TRUE(tap(*app, "text", "Ok"));
  // The photo comes from the camera, which films the picture it is given.
  auto camera = app->command(Json{{"command", "camera"}, {"picture", filmed.string()}});
  ASSERT_TRUE(camera && (*camera)["ok"] == true);
  ASSERT_TRUE(tap(*app, "identifier", "editprofile.photo.edit"));
  ASSERT_TRUE(tap(*app, "text", "Camera"));
  ASSERT_TRUE(waitFor(*app, "text", "Successfully Update"));
  ASSERT_TRUE(tap(*app, "text", "Ok"));
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(waitFor(*app, "text", "Ann Smith")) << "the tab shows the saved name";

  ASSERT_TRUE(revealAndTap(*app, "account.row.settings"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(revealAndTap(*app, "account.logout"));
  ASSERT_TRUE(tap(*app, "text", "Yes,Logout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));

  ASSERT_TRUE(typeInto(*app, "signin.email", "diner@yumbora.test"));
  ASSERT_TRUE(typeInto(*app, "signin.password", "demo-diner-1"));
  ASSERT_TRUE(tap(*app, "identifier", "signin.signIn"));
  // The service hashes at full strength; what follows a sign-in depends on the routing, so the device is read.
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(testing::quitAndExit(*app));

  // Signed in again, the device holds what the service answered: the new name and the kept photo.
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  EXPECT_TRUE(defaults.flag("is_login"));
  auto user = defaults.dictionary("userData");
  ASSERT_TRUE(user);
  EXPECT_EQ((*user)["first_name"], "Ann");
  EXPECT_EQ((*user)["last_name"], "Smith");
  EXPECT_NE((*user).value("image_url", "").find("/media/profile-photos/"), std::string::npos) << user->dump();
}

TEST(ProfileProgram, ASecondAccountDeletedFromSettingsLeavesItsTokenRefused) {
  TempFolder folder;
  const auto token = signInOn(folder, "unverified@yumbora.test", "demo-diner-2", 2, "Nova", "Newcomer", "07700900456");
  ASSERT_FALSE(token.empty());
  auto app = startApp(folder.path, "second.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(openPage(*app, "settingview"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(tap(*app, "identifier", "settings.delete"));
  ASSERT_TRUE(waitFor(*app, "identifier", "UserAccountDeleteBottomSheetView"));
  ASSERT_TRUE(tap(*app, "identifier", "delete.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));

  auto client = standInClient(*serviceUrl);
  auto me = client.Get(std::string(config::apiPath()) + "users/me/",
                       httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}, {"x-token", token}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 401);
  ASSERT_TRUE(testing::quitAndExit(*app));
}

}  // namespace profile_program_test
}  // namespace yumbora
