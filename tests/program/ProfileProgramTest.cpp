// The diner's own account in the real program against its embedded stand-in: a new name and a filmed photo saved
// on edit profile, opened from the account tab, reach the service and the tab; settings and its about-us page
// open and close, sign-out returns to sign-in and signing in again works; a second account deleted from settings
// leaves its session token refused.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "config/BuildConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/PictureReading.h"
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

// The colour drawn at the middle of the element `identifier` in a picture of the screen, or nothing.
std::optional<testing::account_steps::PhotoColour> colourAtTheMiddleOf(AppProcess& app, const TempFolder& folder,
                                                                       const std::string& identifier) {
  auto frame = frameOf(app, identifier);
  const auto shot = folder.path / (identifier + ".png");
  if (!frame || !answeredOk(app.command(Json{{"command", "png"}, {"path", shot.string()}}))) return std::nullopt;
  auto picture = platform::media::readPictureFile(shot);
  if (!picture) return std::nullopt;
  cairo_surface_t* surface = picture->firstFrame.get();
  cairo_surface_flush(surface);
  const int x = static_cast<int>((*frame)["x"].get<double>() + (*frame)["width"].get<double>() / 2);
  const int y = static_cast<int>((*frame)["y"].get<double>() + (*frame)["height"].get<double>() / 2);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
    return std::nullopt;
  const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  std::uint32_t pixel;
  std::memcpy(&pixel, row + 4 * x, sizeof pixel);
  return testing::account_steps::PhotoColour{static_cast<int>((pixel >> 16) & 0xff),
                                             static_cast<int>((pixel >> 8) & 0xff), static_cast<int>(pixel & 0xff)};
}

bool near(const testing::account_steps::PhotoColour& a, const testing::account_steps::PhotoColour& b) {
  return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 && std::abs(a.blue - b.blue) <= 8;
}

TEST(ProfileProgram, ANewNameAndPhotoReachTheServiceAndSigningOutAndInAgainWorks) {
  TempFolder folder;
  ASSERT_FALSE(signInOn(folder, "diner@yumbora.test", "demo-diner-1", 1, "Demo", "Diner", "07700900123").empty());
  const auto filmed = testing::account_steps::writeAPhoto(folder.path);
  auto app = startApp(folder.path, "second.log");
  auto serviceUrl = serviceUrlOf(*app);
  ASSERT_TRUE(serviceUrl);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  ASSERT_TRUE(tap(*app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "identifier", "ProfileViewNew"));
  ASSERT_TRUE(waitFor(*app, "text", "Demo Diner"));

  // Edit profile, opened from the tab's photo and name.
  ASSERT_TRUE(tap(*app, "identifier", "account.editProfile"));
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
  ASSERT_TRUE(testing::settle(*app));

  // The stand-in holds both: the name in two parts and the filmed picture under a name it chose.
  auto kept = storedCustomer(folder.path, 1);
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)["first_name"], "Ann");
  EXPECT_EQ((*kept)["last_name"], "Smith");
  const std::string link = kept->value("image_url", "");
  const std::string linkPrefix = "{media}/profile-photos/";
  ASSERT_TRUE(link.starts_with(linkPrefix)) << link;
  httplib::Client client(*serviceUrl);
  auto photo = client.Get("/media/profile-photos/" + link.substr(linkPrefix.size()));
  ASSERT_TRUE(photo && photo->status == 200);
  const auto servedPhoto = folder.path / "served-photo";
  std::ofstream(servedPhoto, std::ios::binary) << photo->body;
  ASSERT_TRUE(platform::media::readPictureFile(servedPhoto)) << "the stand-in serves a picture";

  // The tab shows both.
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(waitFor(*app, "text", "Ann Smith")) << "the tab shows the saved name";
  ASSERT_TRUE(testing::settle(*app));
  auto drawn = colourAtTheMiddleOf(*app, folder, "account.photo");
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(near(*drawn, testing::account_steps::kPhotoColour))
      << "the tab draws the filmed photo, not the placeholder: " << drawn->red << "," << drawn->green << ","
      << drawn->blue;

  // Settings, About Us with the product site's about-us page, and back.
  ASSERT_TRUE(revealAndTap(*app, "account.row.settings"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(tap(*app, "identifier", "settings.aboutUs"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AboutUsView"));
  ASSERT_TRUE(tap(*app, "identifier", "aboutUs.row.Visit Our Website"));
  ASSERT_TRUE(waitFor(*app, "identifier", "web.document"));
  EXPECT_TRUE(waitGone(*app, "identifier", "account.progress")) << "the overlay ends with the load";
  EXPECT_TRUE(waitFor(*app, "identifier", "Partner with us")) << "the site's about-us page";
  ASSERT_TRUE(tap(*app, "identifier", "webPage.back"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AboutUsView"));
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "AboutUsView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(tap(*app, "identifier", "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "SettingView"));

  // Sign-out leads to the sign-in page.
  ASSERT_TRUE(revealAndTap(*app, "account.logout"));
  ASSERT_TRUE(tap(*app, "text", "Yes,Logout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));

  // Signing in again brings the tabs back, with the saved name on the account tab.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::signInAgainOnTheScreen(*app));
  ASSERT_TRUE(tap(*app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "text", "Ann Smith")) << screenDump(*app);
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
  ASSERT_TRUE(tap(*app, "identifier", "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "text", "Nova Newcomer"));
  ASSERT_TRUE(revealAndTap(*app, "account.row.settings"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(revealAndTap(*app, "settings.delete"));
  ASSERT_TRUE(waitFor(*app, "identifier", "UserAccountDeleteBottomSheetView"));
  ASSERT_TRUE(tap(*app, "identifier", "delete.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));

  auto client = standInClient(*serviceUrl);
  auto me = client.Get(std::string(config::apiPath()) + "users/me/",
                       httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}, {"x-token", token}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 401);
  ASSERT_TRUE(testing::quitAndExit(*app));
  EXPECT_FALSE(storedCustomer(folder.path, 2)) << "the stand-in no longer keeps the account";
}

}  // namespace profile_program_test
}  // namespace yumbora
