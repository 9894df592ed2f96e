// The wallet pages in the real program, driven through its automation input against the embedded stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/program/AccountSteps.h"
#include "tests/program/AppProcess.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace wallet_program_test {

using platform::foundation::Json;
using testing::AppProcess;
using namespace testing::steps;
using testing::account_steps::backToTheAccountTab;
using testing::account_steps::openAccountRow;
using testing::account_steps::openFromTheAccountTab;

// One folder serves all the starts within a test, so what an earlier run stored is what the next
// run begins from, while another test starts with a folder of its own.
struct TempFolder : testing::ProgramFolder {
  TempFolder() : ProgramFolder("yumbora-wallet-program-") {}
};

const Json kHome = testing::demoDinerHomeAddress("51.5", "-0.1");

bool quit(AppProcess& app) { return testing::quitAndExit(app); }

// Follows one top-up from page to store: the seeded 15.00 is checked first, 20.00 is paid with a
// saved card, and 35.00 must then show on the credit page and stand in the stored customer.
TEST(WalletProgram, AWalletTopUpWithASavedCardShowsTheNewBalance) {
  TempFolder folder;
  // A fatal failure inside a helper only returns from that helper; the wrapper ends the test as
  // well, so no later step runs without a signed-in diner.
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, kHome));
  auto app = startApp(folder.path, "second.log");
  ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
  const auto seeded = storedCustomer(folder.path, 1);
  ASSERT_TRUE(seeded);
  // A record without the amount reads as 0.0 and fails here, before any page is opened.
  ASSERT_EQ(seeded->value("wallet_amount", 0.0), 15.0) << "the seeded balance";
  // The account tab's "Credits" card opens the credit page.
  ASSERT_NO_FATAL_FAILURE(openFromTheAccountTab(*app, "account.credit"));
  ASSERT_TRUE(waitFor(*app, "identifier", "CreditView"));
  ASSERT_TRUE(waitFor(*app, "text", "Credit History"));
  // The balance is drawn from the stored diner, which this start has not stored yet: the page's own background
  // refresh stores it, and it shows at the page's next redraw, which the history's answer may come before.
  ASSERT_TRUE(testing::settle(*app));
  // Leaving and reopening the page makes it draw anew, now from the balance the refresh has
  // stored.
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "CreditView"));
  ASSERT_TRUE(waitFor(*app, "text", "£15.00")) << "the account tab's card shows the stored balance";
  ASSERT_TRUE(tap(*app, "account.credit"));
  ASSERT_TRUE(waitFor(*app, "identifier", "CreditView"));
  ASSERT_TRUE(waitFor(*app, "text", "£15.00")) << "the seeded balance";
  ASSERT_TRUE(tap(*app, "identifier", "credit.add"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddCreditBottomSheetView"));
  // 15.0 + 20.0 = 35.0, and doubles hold all three exactly, so the equality check at the end needs
  // no tolerance.
  ASSERT_TRUE(tap(*app, "identifier", "credit.amount.20.0"));
  ASSERT_TRUE(tap(*app, "identifier", "paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(waitFor(*app, "identifier", "cardSelection.card.8101")) << "the card row opens the saved cards";
  ASSERT_TRUE(tap(*app, "identifier", "cardSelection.card.8101"));
  ASSERT_TRUE(scrollBy(*app, "cardSelection.addNewCard", 400));
  ASSERT_TRUE(tap(*app, "identifier", "cardSelection.confirm"));
  // The card sheet lies over the top-up sheet, so paying waits until it is gone.
  ASSERT_TRUE(waitGone(*app, "identifier", "CardSelectionBottomSheetView"));
  ASSERT_TRUE(tap(*app, "identifier", "credit.pay"));
  // The loading layer takes every touch while the payment runs; the close is tapped once it has settled.
  ASSERT_TRUE(tap(*app, "identifier", "credit.close"));
  ASSERT_TRUE(waitGone(*app, "identifier", "AddCreditBottomSheetView"));
  // The balance is the stored user's, which the recorded credit refreshes; the page reads it when it draws.
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_NO_FATAL_FAILURE(backToTheAccountTab(*app, "CreditView"));
  ASSERT_TRUE(tap(*app, "account.credit"));
  ASSERT_TRUE(waitFor(*app, "identifier", "CreditView"));
  EXPECT_TRUE(waitFor(*app, "text", "£35.00"));
  // Looks for the decline message only after the new balance had its chance to show, and with a
  // short wait, since a passing run spends the whole of it.
  EXPECT_FALSE(waitFor(*app, "text", "Your card has declined, please use another card or try again", 1));
  EXPECT_TRUE(waitFor(*app, "identifier", "credit.history.5")) << "the new entry in the history";
  ASSERT_TRUE(quit(*app));
  // The program has exited by now, so the amount comes from what was kept in the folder.
  auto diner = storedCustomer(folder.path, 1);
  ASSERT_TRUE(diner);
  EXPECT_EQ(diner->value("wallet_amount", 0.0), 35.0) << "the stand-in keeps the topped-up balance";
}

// Three starts share one folder: sign in, choose the default card, then find it again and delete
// it. The defaults file is read between and after the runs to tell what was stored from what was
// merely shown.
TEST(WalletProgram, TheSavedCardWalletMakesACardTheDefaultAndForgetsItWhenItIsDeleted) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(signInOnFirstRun(folder.path, kHome));
  {
    // The block ends this process object's life before the same folder is opened again.
    auto app = startApp(folder.path, "second.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "wallet"));
    ASSERT_TRUE(waitFor(*app, "identifier", "MyWalletView"));
    ASSERT_TRUE(waitFor(*app, "identifier", "wallet.marker.5"));
    ASSERT_TRUE(waitGone(*app, "identifier", "wallet.loading"));
    ASSERT_TRUE(tap(*app, "identifier", "walletCard.0.capsule"));
    EXPECT_TRUE(waitFor(*app, "text", "Default"));
    ASSERT_TRUE(tap(*app, "identifier", "paymentRow.Card"));
    EXPECT_TRUE(waitFor(*app, "identifier", "paymentRow.Card.ticked"));
    ASSERT_TRUE(quit(*app));
  }
  {
    // Opened only once the program has quit, and closed with the block before the third start uses
    // the same file.
    platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
    auto stored = defaults.dictionary("selected_card");
    ASSERT_TRUE(stored && stored->is_object());
    // A stored card without an id reads as 0 and fails the comparison.
    EXPECT_EQ(stored->value("id", 0), 8101);
    // The row tapped as "Card" is stored under the mode name "Stripe", not under its own label.
    EXPECT_EQ(defaults.string("selected_payment_mode"), "Stripe");
  }
  {
    auto app = startApp(folder.path, "third.log");
    ASSERT_TRUE(waitFor(*app, "identifier", "tabbar"));
    ASSERT_NO_FATAL_FAILURE(openAccountRow(*app, "wallet"));
    ASSERT_TRUE(waitFor(*app, "identifier", "MyWalletView"));
    // Fatal on purpose: if "Default" never showed, its absence after the deletion would prove
    // nothing.
    ASSERT_TRUE(waitFor(*app, "text", "Default")) << "the stored default shows again";
    EXPECT_TRUE(waitFor(*app, "identifier", "paymentRow.Card.ticked"));
    ASSERT_TRUE(tap(*app, "identifier", "wallet.delete"));
    ASSERT_TRUE(waitFor(*app, "text", "Are you sure you want to delete this card?"));
    ASSERT_TRUE(tap(*app, "text", "Delete"));
    EXPECT_TRUE(waitGone(*app, "identifier", "wallet.marker.5")) << "one card fewer";
    EXPECT_TRUE(waitGone(*app, "text", "Default")) << "no default left";
    ASSERT_TRUE(quit(*app));
  }
  platform::foundation::UserDefaults defaults(folder.path / "defaults.sqlite");
  EXPECT_FALSE(defaults.dictionary("selected_card")) << "the deleted default card is forgotten";
}

}  // namespace wallet_program_test
}  // namespace yumbora
