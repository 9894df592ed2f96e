// The wallet top-up end to end: the service's payment intent, the payment client's confirmation and bank
// check, the credit the service records and the balance it reports.
#include <mutex>

#include "config/BuildConfig.h"
#include "platform/foundation/Format.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/services/URLCallbackRouter.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Window.h"
#include "tests/account/ProfileViewModelsFixture.h"

namespace yumbora {
namespace profile_view_models_top_up_test {

namespace uikit = platform::ui::uikit;
using platform::services::PaymentAPIClient;

// The stand-in's payment service, noting the intents it confirmed.
class RecordingPaymentBackend : public platform::services::PaymentBackend {
public:
  // root is the service's base address. The wrapped backend does the payment work, and this class
  // adds nothing but the list of confirmed intents.
  explicit RecordingPaymentBackend(std::string root) : service_(std::move(root)) {}

  void createCardPaymentMethod(const std::string& key, const platform::services::CardParams& card,
                               MethodCompletion completion) override {
    service_.createCardPaymentMethod(key, card, std::move(completion));
  }
  void createWalletPaymentMethod(const std::string& key, const std::string& token,
                                 MethodCompletion completion) override {
    service_.createWalletPaymentMethod(key, token, std::move(completion));
  }
  // The completion is wrapped so the intent's id is noted before the caller hears of it. An answer
  // without an intent leaves no entry. The wrapper holds a plain this, so the backend has to
  // outlive a confirmation that is still under way.
  void confirmPaymentIntent(const std::string& key, const platform::services::PaymentIntentParams& params,
                            IntentCompletion completion) override {
    service_.confirmPaymentIntent(key, params, [this, completion = std::move(completion)](auto intent, auto error) {
      if (intent) {
        // The lock covers just the push and is released before the completion runs. The mutex is
        // not recursive, so a completion that called confirmed() under the lock would block
        // itself.
        std::lock_guard lock(mutex_);
        confirmed_.push_back(intent->stripeId);
      }
      // The intent is moved away here, so its id has to be copied out above first.
      completion(std::move(intent), std::move(error));
    });
  }
  void retrievePaymentIntent(const std::string& key, const std::string& secret, IntentCompletion completion) override {
    service_.retrievePaymentIntent(key, secret, std::move(completion));
  }
  void answerBankCheck(const std::string& key, const std::string& secret, bool approved,
                       IntentCompletion completion) override {
    service_.answerBankCheck(key, secret, approved, std::move(completion));
  }

  // Returns a copy taken under the lock, so a test can read it while a further confirmation adds
  // to the list.
  std::vector<std::string> confirmed() const {
    std::lock_guard lock(mutex_);
    return confirmed_;
  }

private:
  platform::services::ServicePaymentBackend service_;
  // Mutable so that the const confirmed() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> confirmed_;
};

class ProfileViewModelsTopUpTest : public testing::ProfileViewModelsTest {
protected:
  // The order matters: the base set-up comes first because the service's address and the view
  // model are used here, the backend is in place before a payment can start, and the sign-in
  // precedes the card list, which belongs to the diner.
  void SetUp() override {
    ProfileViewModelsTest::SetUp();
    PaymentAPIClient::setDefaultPublishableKey(std::string(config::paymentPublishableKey()));
    // The test keeps its own pointer to the backend that the shared payment client uses, so it can
    // later ask which intents were confirmed.
    payments = std::make_shared<RecordingPaymentBackend>(service->baseUrl());
    PaymentAPIClient::shared().setBackend(payments);
    window = std::make_unique<uikit::Window>();
    window->setRootViewController(std::make_shared<uikit::ViewController>());
    window->makeKeyAndVisible();
    signInDemoDiner();
    vm->fetchCards();
    ASSERT_TRUE(waitForAnswer());
    // A copy, because the tests replace vm with new view models that have not fetched the cards.
    cards = *vm->arrCards;
  }
  // Undoes the set-up in reverse. The payment client is a shared object that outlives the test, so
  // the backend is taken out of it before the base class tears down the service behind it.
  void TearDown() override {
    window.reset();
    PaymentAPIClient::shared().setBackend(nullptr);
    ProfileViewModelsTest::TearDown();
  }

  // Finds a seeded card by its token. An unknown token marks the test as failed and hands back an
  // empty card, since an ASSERT cannot be used in a function that returns a value.
  CardModel card(const std::string& token) const {
    for (const auto& held : cards)
      if (held.stripeToken == token) return held;
    ADD_FAILURE() << "no card " << token;
    return {};
  }

  // The bank's check shown over the window's screen, once it shows.
  uikit::AlertController* bankCheck() const {
    // With nothing presented this is null, and the cast of null stays null, so callers can poll
    // it. The window itself must still exist.
    auto* presented = window->rootViewController()->presentedViewController();
    return dynamic_cast<uikit::AlertController*>(presented);
  }

  // Asks the service for the diner's balance rather than reading the view model. The result is -1
  // when no answer came in time and -2 when the answer held no user, so neither passes for an
  // expected balance.
  double balance() {
    struct Outcome {
      bool done = false;
      double balance = -1;
    };
    // Shared with the callback, because an answer that comes after the wait has given up would
    // otherwise write into a stack frame that is gone.
    auto outcome = std::make_shared<Outcome>();
    APIManager().requestBuilder<UserModel>(Json{{"role_id", 5}}, std::nullopt, {}, AppConstants::userMeURL(),
                                           HTTPMethod::GET, BodyType::formURLEncoded, false,
                                           [outcome](std::string, std::optional<UserModel> user, std::optional<Json>) {
                                             // The fields are written on the main loop, whichever
                                             // thread the answer arrives on.
                                             platform::foundation::RunLoop::main().post([outcome, user] {
                                               outcome->balance = user ? user->walletAmount : -2;
                                               outcome->done = true;
                                             });
                                           });
    EXPECT_TRUE(runUntil([&] { return outcome->done; }));
    return outcome->balance;
  }

  // Runs the chain to its end: the last service answer, or the alert of a failure.
  bool waitForTopUp() {
    // inProgress alone is not enough: it also drops to false while the payment client is at work
    // between two service calls. The emptied selectedAmount marks the recorded credit, so a test
    // must put some text there before it starts the top-up.
    return runUntil([this] { return *vm->showError || (!*vm->inProgress && vm->selectedAmount->empty()); });
  }

  std::shared_ptr<RecordingPaymentBackend> payments;
  std::unique_ptr<uikit::Window> window;
  std::vector<CardModel> cards;
};

// The cases share one account and run in order, with expected carrying the running balance: 15 +
// 20 = 35, then 35 + 12.5 = 47.5, and the four failures leave it there.
TEST_F(ProfileViewModelsTopUpTest, ATopUpIsCreditedWithWhatTheCardWasCharged) {
  struct Case {
    const char* name;
    const char* token;
    double amount;
    const char* bankAnswer;  // null: the bank asks for no check
    const char* alert;       // null: the credit is recorded
  } cases[] = {
      {"the card pays", "pm_card_visa", 20, nullptr, nullptr},
      {"the bank's check approved", "pm_card_bank_check", 12.5, "Approve", nullptr},
      {"the bank's check refused", "pm_card_bank_check", 7, "Refuse", ProfileViewModels::kCardDeclinedMessage},
      {"the bank's check cancelled", "pm_card_bank_check", 9, "Cancel", ProfileViewModels::kPaymentFailedMessage},
      {"the card is declined", "pm_card_declined", 5, nullptr, ProfileViewModels::kCardDeclinedMessage},
      {"not enough money on the card", "pm_card_insufficient_funds", 5, nullptr,
       ProfileViewModels::kCardDeclinedMessage},
  };
  double expected = balance();
  ASSERT_DOUBLE_EQ(expected, 15.0);
  for (const auto& c : cases) {
    // A new view model for each case, so an alert or history entry of the case before cannot
    // satisfy the wait or the checks.
    vm = std::make_shared<ProfileViewModels>();
    // One placeholder entry makes the outcomes distinct: the size goes to 2 when a credit is added
    // and stays 1 when it is not.
    vm->arrHistory = std::vector{std::make_shared<WalletModel>()};
    // Deliberately not a number: the credit must carry the amount charged to the card, not what
    // the selection field says by then.
    vm->selectedAmount = std::string("a different amount");
    // Cleared so that a "success" found below was logged by this case.
    log->clear();
    vm->addWalletCredit(card(c.token), c.amount);
    EXPECT_TRUE(*vm->inProgress) << c.name;
    if (c.bankAnswer) {
      ASSERT_TRUE(runUntil([this] { return bankCheck() != nullptr; })) << c.name;
      EXPECT_EQ(bankCheck()->alertTitle(), "Bank check");
      // The amount appears with two decimals, so 12.5 is looked for as £12.50.
      EXPECT_NE(bankCheck()->message()->find(platform::foundation::format("£%.2f", c.amount)), std::string::npos);
      EXPECT_FALSE(*vm->inProgress) << "the payment client is at work, not the service: " << c.name;
      ASSERT_TRUE(bankCheck()->chooseAction(c.bankAnswer)) << c.name;
    }
    ASSERT_TRUE(waitForTopUp()) << c.name;
    settle();
    EXPECT_FALSE(*vm->inProgress) << c.name;
    if (c.alert) {
      EXPECT_TRUE(*vm->showError) << c.name;
      EXPECT_EQ(*vm->errorMessage, c.alert) << c.name;
      EXPECT_EQ(vm->arrHistory->size(), 1u) << c.name;
      EXPECT_EQ(*vm->selectedAmount, "a different amount") << c.name;
    } else {
      // Grows for a recorded credit alone, so the balance check at the end of the loop also proves
      // that a failed top-up left the wallet as it was.
      expected += c.amount;
      EXPECT_FALSE(*vm->showError) << *vm->errorMessage << ": " << c.name;
      ASSERT_EQ(vm->arrHistory->size(), 2u) << c.name;
      EXPECT_DOUBLE_EQ(vm->arrHistory->front()->amount, c.amount) << "the charged amount, first: " << c.name;
      EXPECT_EQ(vm->arrHistory->front()->transactionType, "Credited") << c.name;
      EXPECT_TRUE(vm->selectedAmount->empty()) << c.name;
      EXPECT_TRUE(log->contains("success")) << c.name;
    }
    EXPECT_DOUBLE_EQ(balance(), expected) << c.name;
  }
  EXPECT_DOUBLE_EQ(expected, 47.5);
  // The history the service keeps has both credits, newest first.
  vm->fetchWalletHistory();
  ASSERT_TRUE(waitForAnswer());
  // The four seeded entries plus the two credits. The fetch replaces the list, so the placeholder
  // is no longer in it.
  ASSERT_EQ(vm->arrHistory->size(), 6u);
  // 20 + 12.5 = 32.5. The sum shows that the two credits are on top without depending on which of
  // them comes first.
  EXPECT_DOUBLE_EQ(vm->arrHistory->at(0)->amount + vm->arrHistory->at(1)->amount, 32.5);
}

TEST_F(ProfileViewModelsTopUpTest, TheBanksPageOutsideTheAppReturnsToTheTopUp) {
  auto& application = uikit::Application::shared();
  // The application object is shared between tests, and the first opened address below must be the
  // one from this top-up.
  application.clearOpenedURLs();
  vm->addWalletCredit(card("pm_card_out_of_app"), 8);
  ASSERT_TRUE(runUntil([&] { return !application.openedURLs().empty(); }));
  // The diner approves on the bank's page and comes back through the app's return address.
  const auto& page = application.openedURLs().front();
  // The client takes a path, so the scheme and host are cut off at "/payments/". The answer is
  // appended with "&", which relies on the page's address already having a query.
  auto approved = client->Get(page.substr(page.find("/payments/")) + "&answer=approve");
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->status, 200);
  // Approving on the page does not by itself resume the app. The return address opened through the
  // router does, and true means a handler took it.
  EXPECT_TRUE(platform::services::URLCallbackRouter::shared().open(ProfileViewModels::kPaymentReturnURL));
  // Waiting for the alert as well ends the test early on a failure, and the message is then
  // printed below.
  ASSERT_TRUE(runUntil([this] { return vm->arrHistory->size() == 1 || *vm->showError; }));
  settle();
  EXPECT_FALSE(*vm->showError) << *vm->errorMessage;
  EXPECT_DOUBLE_EQ(balance(), 23.0);
  // Comes last because page refers into this list, and it leaves the shared application empty for
  // the next test.
  application.clearOpenedURLs();
}

// The two calls follow each other without the loop running in between, so the first top-up is
// still under way when the second asks. The refusal is therefore visible at once, without a wait.
TEST_F(ProfileViewModelsTopUpTest, ASecondTopUpWaitsForTheFirstAndAnIntentIsCreditedOnce) {
  vm->addWalletCredit(card("pm_card_visa"), 10);
  vm->addWalletCredit(card("pm_card_visa"), 10);
  EXPECT_TRUE(*vm->showError);
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kTopUpInFlightMessage);
  // Lowered by hand, so the check at the end of the test speaks of the later steps and not of this
  // refusal.
  vm->showError = false;
  ASSERT_TRUE(runUntil([this] { return vm->arrHistory->size() == 1; }));
  settle();
  EXPECT_DOUBLE_EQ(balance(), 25.0) << "one top-up, one credit";

  // The same payment named again, straight to the service, is refused.
  ASSERT_EQ(payments->confirmed().size(), 1u);
  // A copy and not a reference: confirmed() returns a temporary list that is gone at the end of
  // this statement.
  const std::string intentId = payments->confirmed().front();
  ASSERT_EQ(signIn().status, 200);
  // The amount of 500 differs from the 10 that was charged. The intent's id alone leads to the
  // refusal, and the balance below shows that none of it was added.
  auto again =
      postForm(api("wallet-history/"),
               httplib::Params{{"transaction_type", "Credited"}, {"payment_intent_id", intentId}, {"amount", "500"}});
  EXPECT_EQ(again.status, 422);
  EXPECT_EQ(again.message(), "This top-up has already been credited.");
  EXPECT_DOUBLE_EQ(balance(), 25.0);

  // A second top-up once the first is done goes through.
  vm->addWalletCredit(card("pm_card_mastercard"), 4.25);
  ASSERT_TRUE(runUntil([this] { return vm->arrHistory->size() == 2; }));
  settle();
  // 25 + 4.25 = 29.25, so the in-flight mark of the first top-up was lifted when it ended.
  EXPECT_DOUBLE_EQ(balance(), 29.25);
  EXPECT_FALSE(*vm->showError);
}

// The first two cases are refused by the service and the third by the payment client. Its card
// pays in the other tests, so the missing window is what makes it fail.
TEST_F(ProfileViewModelsTopUpTest, ARefusedIntentOrNoScreenForTheBankStopsBeforeAnyCharge) {
  struct Case {
    const char* name;
    CardModel card;
    double amount;
    bool withWindow;
    const char* alert;
  } cases[] = {
      {"an amount over the limit", card("pm_card_visa"), 5000, true, "The amount must be above 0 and at most 1000."},
      {"a card that is not the diner's", CardModel{}, 5, true, "Card not found."},
      {"no screen to show the bank's check", card("pm_card_visa"), 5, false, ProfileViewModels::kCardDeclinedMessage},
  };
  for (const auto& c : cases) {
    // The window is not built again, which is why this case stands last in the table.
    if (!c.withWindow) window.reset();
    vm = std::make_shared<ProfileViewModels>();
    vm->addWalletCredit(c.card, c.amount);
    ASSERT_TRUE(runUntil([this] { return *vm->showError; })) << c.name;
    settle();
    EXPECT_EQ(*vm->errorMessage, c.alert) << c.name;
    EXPECT_FALSE(*vm->inProgress) << c.name;
    EXPECT_TRUE(vm->arrHistory->empty()) << c.name;
  }
  // Still the seeded balance after all three cases, so none of them was credited.
  EXPECT_DOUBLE_EQ(balance(), 15.0);

  // A payment-intent answer without the intent's secret shows the fixed text, never a blank alert.
  scriptNext("cards/payment-intent/", 200, R"({"code":200,"message":"Payment intent created."})");
  // The last view model still has its alert raised, which would end the wait below before the
  // scripted answer arrived. The answer's own "Payment intent created." must not be shown as an
  // error either.
  vm = std::make_shared<ProfileViewModels>();
  vm->addWalletCredit(card("pm_card_visa"), 5);
  ASSERT_TRUE(runUntil([this] { return *vm->showError; }));
  EXPECT_EQ(*vm->errorMessage, ProfileViewModels::kUnreadableAnswerMessage);
}

}  // namespace profile_view_models_top_up_test
}  // namespace yumbora
