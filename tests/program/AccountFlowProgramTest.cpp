// The diner's account from start to end through the real program: a new name and photo from edit profile,
// sign-out and sign-in again, an address added to the address book, a saved card made the default, notification
// preferences, help with an answer and the FAQ, the about-us pages of the product site, the partner application
// to its confirmation, and the account deleted from settings, after which its session token is refused.
// Each step is checked on screen and in what the stand-in keeps.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>

#include "config/BuildConfig.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/HelpSteps.h"
#include "tests/program/ProgramSteps.h"
#include "tests/program/StandInClient.h"

namespace yumbora {
namespace account_flow_program_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
using testing::account_steps::backToTheAccountTab;
using testing::account_steps::openAccountRow;

bool revealAndTap(AppProcess& app, const std::string& identifier, const std::string& inside) {
  return testing::revealInScroll(app, identifier, inside) && tap(app, identifier);
}

TEST(AccountFlowProgram, TheDinerKeepsProfileAddressesCardsAndPreferencesReadsHelpSignsOutAndDeletesTheAccount) {
  testing::ProgramFolder folder("yumbora-account-flow-");
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path));
  testing::storeDinerRecord(folder.path);
  ::setenv("YUMBORA_PICKER_IMAGE", testing::account_steps::writeAPhoto(folder.path).c_str(), 1);
  const auto addressesBefore = storedRecords(folder.path, "address", 1);

  auto app = startApp(folder.path, "flow.log");
  auto url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));

  // Edit profile: a new name, then a photo from the library.
  ASSERT_TRUE(tap(*app, "tab.ic_tabuser"));
  ASSERT_TRUE(waitFor(*app, "text", "Demo Diner")) << screenDump(*app);
  ASSERT_TRUE(tap(*app, "account.editProfile"));
  ASSERT_TRUE(waitFor(*app, "identifier", "EditProfileView"));
  ASSERT_TRUE(fillIn(*app, "editprofile.name", "Ann Smith", 195, 790));
  ASSERT_TRUE(tap(*app, "editprofile.save"));
  ASSERT_TRUE(waitFor(*app, "text", "Successfully Update"));
  ASSERT_TRUE(tapText(*app, "Ok"));
  ASSERT_TRUE(tap(*app, "editprofile.photo.edit"));
  ASSERT_TRUE(tapText(*app, "Photo Library"));
  ASSERT_TRUE(waitFor(*app, "text", "Successfully Update"));
  ASSERT_TRUE(tapText(*app, "Ok"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitFor(*app, "text", "Ann Smith")) << "the account tab shows the saved name";

  // Sign-out from the account tab, and sign-in again on the sign-in screen.
  ASSERT_TRUE(revealAndTap(*app, "account.logout", "account.logout"));
  ASSERT_TRUE(tapText(*app, "Yes,Logout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::signInAgainOnTheScreen(*app));
  ASSERT_TRUE(testing::settle(*app));

  // The address book: a new work address.
  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "addresses"));
  ASSERT_TRUE(waitFor(*app, "identifier", "addressRow.3"));
  ASSERT_TRUE(tap(*app, "myAddress.newAddress"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddAddressView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::addAnAddress(*app, "YB4 6GH", "Mill Hill", "7", "Work"));
  ASSERT_TRUE(waitFor(*app, "identifier", "addressRow.4"));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "MyAddressView"));

  // The saved cards: the first made the default, and card payment chosen.
  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "wallet"));
  ASSERT_TRUE(waitFor(*app, "identifier", "wallet.marker.5"));
  ASSERT_TRUE(waitGone(*app, "identifier", "wallet.loading"));
  ASSERT_TRUE(tap(*app, "walletCard.0.capsule"));
  EXPECT_TRUE(waitFor(*app, "text", "Default"));
  ASSERT_TRUE(tap(*app, "paymentRow.Card"));
  EXPECT_TRUE(waitFor(*app, "identifier", "paymentRow.Card.ticked"));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "MyWalletView"));

  // Notification preferences, from settings: push and SMS off, e-mail on.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*app, "notification", "NotificationSettingView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::chooseEmailOnly(*app, folder.path));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "NotificationSettingView"));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "SettingView"));

  // Help: a payment answer, then the FAQ.
  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "help"));
  ASSERT_TRUE(waitFor(*app, "text", "Payment help"));
  ASSERT_TRUE(tapText(*app, "Payment help"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentHelpView"));
  ASSERT_TRUE(tapText(*app, "When is a refund paid back?"));
  ASSERT_TRUE(waitFor(*app, "identifier", "help.question.5"));
  ASSERT_TRUE(tap(*app, "header.back"));
  ASSERT_TRUE(waitGone(*app, "identifier", "PaymentHelpView"));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "HelpView"));
  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "faq"));
  ASSERT_TRUE(waitFor(*app, "text", "What is Yumbora?"));
  ASSERT_TRUE(tapText(*app, "What is Yumbora?"));
  ASSERT_TRUE(waitFor(*app, "text",
                      "Yumbora brings you food from independent restaurants near you, for delivery, collection or "
                      "eating in."));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "FQAView"));

  // About us, from settings: the privacy page inside the app, a link of the site followed, and back.
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openSettingsRow(*app, "aboutUs", "AboutUsView"));
  ASSERT_TRUE(tap(*app, "aboutUs.row.Privacy Policy"));
  ASSERT_TRUE(waitFor(*app, "identifier", "web.document"));
  ASSERT_TRUE(waitFor(*app, "identifier", "Back to About Yumbora"));
  ASSERT_TRUE(tap(*app, "Back to About Yumbora"));
  EXPECT_TRUE(waitFor(*app, "identifier", "Partner with us")) << "the site's home page";
  ASSERT_TRUE(tap(*app, "webPage.back"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AboutUsView"));

  ASSERT_NO_FATAL_FAILURE(testing::help_steps::applyAsAPartner(*app));
  // The application's pages stay over the app once it is sent; the next start opens on home.
  ASSERT_TRUE(testing::quitAndExit(*app));

  // The stand-in keeps what the screens saved.
  auto diner = storedCustomer(folder.path, 1);
  ASSERT_TRUE(diner);
  EXPECT_EQ((*diner)["first_name"], "Ann");
  EXPECT_EQ((*diner)["last_name"], "Smith");
  EXPECT_NE(diner->value("image_url", "").find("/profile-photos/"), std::string::npos) << diner->dump();
  for (const char* key : {"order_place", "order_accept", "order_reject", "order_delivered", "book_table", "book_status",
                          "important_update"})
    EXPECT_EQ(diner->value(key, std::int64_t{-1}), 4) << key << ": e-mail only";
  auto added = storedSince(folder.path, "address", 1, addressesBefore);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added.begin()->second["zipcode"], "YB4 6GH");
  EXPECT_EQ(added.begin()->second["title"], "Work");
  {
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    auto card = defaults.dictionary("selected_card");
    ASSERT_TRUE(card && card->is_object());
    EXPECT_EQ(card->value("id", 0), 8101) << "the default card is kept on the device";
  }

  // The account deleted from settings: the app returns to sign-in and the stand-in refuses its token.
  const std::string token = testing::keptSessionToken(folder.path);
  ASSERT_FALSE(token.empty());
  {
    // Sign-out forgot the chosen address and kept the location flag, so the sign-in asked for a postcode and
    // chose its address; the home address is chosen here.
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    EXPECT_TRUE(defaults.flag("is_locationManage"));
    EXPECT_TRUE(defaults.value("selected_address"));
    defaults.set("selected_address", testing::demoDinerHomeAddress());
  }
  app = startApp(folder.path, "delete.log");
  url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar")) << screenDump(*app);
  ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "settings"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SettingView"));
  ASSERT_TRUE(revealAndTap(*app, "settings.delete", "SettingView")) << screenDump(*app);
  ASSERT_TRUE(waitFor(*app, "identifier", "UserAccountDeleteBottomSheetView"));
  ASSERT_TRUE(tap(*app, "delete.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
  auto client = standInClient(*url);
  auto me = client.Get(std::string(config::apiPath()) + "users/me/",
                       httplib::Headers{{"package-name", "com.yumbora"}, {"device-type", "iOS"}, {"x-token", token}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 401);
  ASSERT_TRUE(testing::quitAndExit(*app));
  EXPECT_TRUE(testing::keptSessionToken(folder.path).empty()) << "the device forgets the session";
}

}  // namespace account_flow_program_test
}  // namespace yumbora
