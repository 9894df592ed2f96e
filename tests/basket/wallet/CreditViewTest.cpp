// Wallet credit against the stand-in: the balance, the history, and the add-credit sheet's top-up.
#include "basket/PaymentMethodBottomSheetView.h"
#include "basket/wallet/AddCreditBottomSheetView.h"
#include "basket/wallet/CreditView.h"
#include "basket/wallet/WalletRules.h"
#include "platform/ui/UI.h"
#include "tests/basket/wallet/WalletFixture.h"

namespace yumbora {
namespace credit_view_test {

using platform::foundation::Json;
using testing::WalletTest;

// Two fixtures put the real wallet views on screen: CreditScreen shows the balance and history,
// AddCreditSheet the top-up sheet. Tests act through identifiers and visible text, then compare
// the screen with the user in StoredValues and, for top-ups, with the balance the service reports.
// Signing in and seeding stored values come before the view is shown, because the view starts from
// them. Opening waits for the loading marker to go before anything is checked.
struct CreditScreen : WalletTest {
  void open() {
    show(platform::ui::AnyView(CreditView{}));
    ASSERT_TRUE(waitUntilLoaded("CreditView", "credit.loading"));
  }
};

TEST_F(CreditScreen, TheBalanceComesFromTheStoredUserAndTheHistoryFromTheService) {
  auto user = signIn();
  // Differs from the 15.0 the service holds, so the stored balance and the refreshed one can be
  // told apart.
  user.walletAmount = 7.5;
  StoredValues::setUserData(user);
  open();
  EXPECT_TRUE(showsText("Credit History"));
  EXPECT_EQ(countWithPrefix("credit.history."), 4u);
  EXPECT_TRUE(showsText("Debited"));
  EXPECT_TRUE(showsText("£20")) << "a history amount without decimals";
  EXPECT_TRUE(showsText("08/11/2026")) << "the newest entry's day";
  // Either text is accepted because the refresh may or may not have finished by now: 7.50 before
  // it, 15.00 after it.
  EXPECT_TRUE(showsText("£7.50") || showsText("£15.00")) << "the stored balance, until the refresh replaces it";
  EXPECT_TRUE(waitFor([&] { return StoredValues::userData() && StoredValues::userData()->walletAmount == 15.0; }))
      << "coming into view refreshes the stored user";

  // Cleared only after the wait above has seen the refreshed user; a refresh still under way could
  // store the user again.
  StoredValues::setUserData(std::nullopt);
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, false);
  ASSERT_TRUE(tapIdentifier("credit.add"));
  EXPECT_TRUE(waitFor([&] { return shows("AddCreditBottomSheetView"); }));
  EXPECT_TRUE(showsText("£0.00")) << "no stored user: no balance";
}

TEST_F(CreditScreen, AnEmptyOrFailedHistoryShowsTheEmptyText) {
  signIn("credit.empty@yumbora.test", "other-diner-1", true);
  open();
  EXPECT_TRUE(showsText("No credit history found"));

  service->testScript().set("wallet-history/", {.status = 500, .body = R"({"message":"The wallet is resting."})"});
  // The new id makes this a new view rather than an update of the one on screen, so the history is
  // requested again and meets the scripted failure.
  show(platform::ui::AnyView(CreditView{}).id(2));
  EXPECT_TRUE(waitFor([&] { return showsText("The wallet is resting."); })) << "the failure's alert";
  EXPECT_TRUE(showsText("No credit history found"));
}

// A card-selection sheet that offers one card and closes once it is chosen.
struct OneCardSheet : platform::ui::View<OneCardSheet> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::function<void(std::optional<CardModel>)> didSelect;
  CardModel card;
  platform::ui::AnyView body() const {
    // Fetched while the body is built and captured by value, because the button's action runs
    // later.
    auto presentation = presentationMode.get();
    return platform::ui::Button("Choose the Visa", [presentation, didSelect = didSelect, card = card] {
      // The choice is handed over before the sheet closes, so the sheet underneath already has its
      // card when it is back in front.
      didSelect(card);
      presentation.dismiss();
    });
  }
};

struct AddCreditSheet : WalletTest {
  void SetUp() override {
    WalletTest::SetUp();
    signIn();
    SiteSettingsModel settings;
    // Makes the 5 chip too small and the 10 chip just enough, which the refusal test uses.
    settings.minimumWallet = 10;
    StoredValues::setSiteSettings(settings);
    // The card-selection sheet hands back the seeded card that pays without a bank check.
    makeCardSelectionSheet = [](std::function<void(std::optional<CardModel>)> didSelect, CardModel) {
      CardModel visa;
      visa.id = 8101;
      visa.cardBrand = "Visa";
      visa.stripeToken = "pm_card_visa";
      visa.stripeCustomerId = "cus_demo_diner";
      return platform::ui::AnyView(OneCardSheet{.didSelect = didSelect, .card = visa});
    };
    show(platform::ui::AnyView(AddCreditBottomSheetView{}));
    ASSERT_TRUE(waitUntilLoaded("AddCreditBottomSheetView", "credit.sheet.loading"));
  }
  void TearDown() override {
    // The hook is not a member of the fixture and would outlive it, so it is cleared here to keep
    // the one-card sheet out of later tests.
    makeCardSelectionSheet = nullptr;
    WalletTest::TearDown();
  }
  // Ok is tapped even when the expected message did not appear, so that a different alert does not
  // stay in the way of the next step. The result still reports whether the message was seen.
  bool paysWithAlert(const std::string& message) {
    if (!tapIdentifier("credit.pay")) return false;
    bool shown = waitFor([&] { return showsText(message); });
    tapText("Ok");
    return shown;
  }
  // The balance the service holds for the signed-in diner.
  double serviceBalance() {
    bool done = false;
    // Stays -1 if no answer arrives in time and becomes -2 if the answer holds no user, so a
    // failed comparison tells the two apart and neither passes for a real balance.
    double balance = -1;
    APIManager().requestBuilder<UserModel>(Json{{"role_id", 5}}, std::nullopt, {}, AppConstants::userMeURL(),
                                           HTTPMethod::GET, BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> user, std::optional<Json>) {
                                             // Both variables are written on the main queue, the
                                             // one runUntil pumps, and done is set last so the
                                             // balance is ready when the wait ends.
                                             platform::foundation::DispatchQueue::main().async([&, user] {
                                               balance = user ? user->walletAmount : -2;
                                               done = true;
                                             });
                                           });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return balance;
  }
};

// Each step removes one reason for refusal and uncovers the next: no amount, then 5 below the
// minimum of 10, then 10 with no method, then cash. The amount of 10 gets past the minimum check,
// so the limit itself is allowed.
TEST_F(AddCreditSheet, TheChipsTheMethodAndTheRefusalsBeforeAnyPayment) {
  EXPECT_TRUE(showsText("£0.0"));
  EXPECT_TRUE(paysWithAlert("Please selection amount"));

  ASSERT_TRUE(tapIdentifier("credit.amount.20.0"));
  EXPECT_TRUE(shows("credit.amount.20.0.selected"));
  EXPECT_TRUE(showsText("£20.0"));
  ASSERT_TRUE(tapIdentifier("credit.amount.5.0"));
  EXPECT_FALSE(shows("credit.amount.20.0.selected")) << "one chip is chosen at a time";
  EXPECT_TRUE(paysWithAlert("please enter minimum 10 amount."));

  ASSERT_TRUE(tapIdentifier("credit.amount.10.0"));
  EXPECT_TRUE(paysWithAlert("Please select payment method."));
  ASSERT_TRUE(tapIdentifier("paymentMethod.Cash"));
  EXPECT_TRUE(paysWithAlert(wallet_rules::kCashTopUpMessage)) << "cash cannot buy credit";
  EXPECT_DOUBLE_EQ(serviceBalance(), 15.0) << "nothing was charged";
}

TEST_F(AddCreditSheet, ACardChosenInTheCardSheetPaysAndTheServiceCreditsTheWallet) {
  ASSERT_TRUE(tapIdentifier("credit.amount.20.0"));
  ASSERT_TRUE(tapIdentifier("paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(waitFor([&] { return showsText("Choose the Visa"); })) << "the card row opens the card sheet";
  ASSERT_TRUE(tapText("Choose the Visa"));
  ASSERT_TRUE(tapIdentifier("credit.pay"));
  // The seeded 15 plus the chosen 20 gives 35. Waiting for the loading marker to go as well keeps
  // the checks below from running while the sheet is still busy.
  ASSERT_TRUE(waitFor([&] {
    auto user = StoredValues::userData();
    return user && user->walletAmount == 35.0 && !shows("credit.sheet.loading");
  })) << "the stored user is refreshed once the credit is recorded";
  // Ok is the button paysWithAlert() uses to close alerts, so its absence stands for no alert of
  // that kind, whatever the message.
  EXPECT_FALSE(showsText("Ok")) << "no alert";
  // Asked of the service anew, so this does not rest on the stored user that was just checked.
  EXPECT_DOUBLE_EQ(serviceBalance(), 35.0) << "the service credited what the card paid";
  EXPECT_TRUE(shows("AddCreditBottomSheetView")) << "the sheet stays open after a top-up";
}

}  // namespace credit_view_test
}  // namespace yumbora
