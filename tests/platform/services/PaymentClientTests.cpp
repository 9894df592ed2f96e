#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <sstream>

#include "config/BuildConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/CardNumberRules.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/PaymentHandler.h"
#include "platform/services/ScriptedPaymentBackend.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/services/URLCallbackRouter.h"
#include "platform/services/WalletPay.h"
#include "tests/platform/services/StandInService.h"

namespace platform::services {
namespace payment_client_tests {

using platform::foundation::Json;
using platform::foundation::RunLoop;

struct MethodResult {
  std::optional<PaymentMethod> method;
  std::optional<PaymentError> error;
  // Records whether the callback ran on the main loop's thread, which callers of the client rely
  // on.
  bool onMain = false;
};

struct IntentResult {
  std::optional<PaymentIntent> intent;
  std::optional<PaymentError> error;
  bool onMain = false;
};

struct ActionResult {
  PaymentHandlerActionStatus status = PaymentHandlerActionStatus::failed;
  std::optional<PaymentError> error;
};

// A presenting screen whose bank check a test answers.
class TestContext : public PaymentAuthenticationContext {
public:
  std::optional<BankCheckAnswer> answer;
  std::vector<BankCheckPrompt> prompts;
  std::vector<std::string> opened;
  std::function<void(BankCheckAnswer)> pending;

  // With an answer set, the check is decided before this returns. Without one, the decision is
  // kept in pending, so a test can look at the waiting state first and then answer, even more than
  // once.
  void presentBankCheck(const BankCheckPrompt& prompt, std::function<void(BankCheckAnswer)> decide) override {
    prompts.push_back(prompt);
    if (answer)
      decide(*answer);
    else
      pending = std::move(decide);
  }
  void openOutsideApp(const std::string& url) override { opened.push_back(url); }
};

class PaymentClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    // Some tests blank the key or switch wallet support off and do not put them back, so both are
    // set again here.
    PaymentAPIClient::setDefaultPublishableKey(std::string(yumbora::config::paymentPublishableKey()));
    PaymentAPIClient::setDeviceSupportsWalletPay(true);
    scripted = std::make_shared<ScriptedPaymentBackend>();
    PaymentAPIClient::shared().setBackend(scripted);
  }
  void TearDown() override {
    // Work still queued may need the backend, so it runs before the backend is taken away.
    RunLoop::main().runUntilIdle();
    PaymentAPIClient::shared().setBackend(nullptr);
  }

  // Creates a payment method and waits for the callback. The defaults make a card that is valid
  // apart from its number, so a test varies just what it is about.
  MethodResult createCard(const std::string& number, std::int64_t year = 2034, const std::string& cvc = "123") {
    std::optional<MethodResult> result;
    PaymentAPIClient::shared().createPaymentMethod(CardParams{number, 12, year, cvc}, [&](auto method, auto error) {
      result = MethodResult{method, error, RunLoop::main().isLoopThread()};
    });
    // The ASSERT macros need a function returning void, so a wait that fails is reported here and
    // an empty result goes back for the caller to assert on.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    return result.value_or(MethodResult{});
  }

  // Confirms an intent and waits for the outcome. Without a method, the confirmation relies on the
  // one the intent was made with, as the tests here do.
  IntentResult confirm(const std::string& secret, std::optional<std::string> method = std::nullopt) {
    std::optional<IntentResult> result;
    PaymentIntentParams params(secret);
    params.paymentMethodId = method;
    params.returnURL = PaymentHandler::kReturnURL;
    PaymentAPIClient::shared().confirmPaymentIntent(params, [&](auto intent, auto error) {
      result = IntentResult{intent, error, RunLoop::main().isLoopThread()};
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    return result.value_or(IntentResult{});
  }

  // Starts the next action but does not wait for its end: it returns once the loop is idle, when a
  // bank check may still be open. The callback can therefore come after this returns, so it writes
  // to the caller's result, which has to live as long as the action.
  std::optional<ActionResult> startNextAction(const std::string& secret, TestContext& context,
                                              std::optional<ActionResult>& result) {
    PaymentHandler::shared().handleNextAction(secret, context, PaymentHandler::kReturnURL,
                                              [&result](auto status, auto, auto error) {
                                                result = ActionResult{status, error};
                                              });
    RunLoop::main().runUntilIdle();
    return result;
  }

  std::shared_ptr<ScriptedPaymentBackend> scripted;
};

// The leading digits decide, except that a character other than a digit makes the whole number
// unknown: 42x would otherwise pass for a Visa. Mastercard appears twice because its numbers start
// in the 50s as well as in a range beginning with 2.
TEST(CardBrands, NamesAsTheAppMapsThemAndBrandsByLeadingDigits) {
  struct Case {
    const char* number;
    const char* name;
  } cases[] = {{"4242424242424242", "Visa"},       {"378282246310005", "American Express"},
               {"5555555555554444", "Mastercard"}, {"2223003122003222", "Mastercard"},
               {"6011111111111117", "Discover"},   {"3566002020360505", "JCB"},
               {"36227206271667", "Diners Club"},  {"6200000000000005", "UnionPay"},
               {"9999999999999995", "Unknown"},    {"42x", "Unknown"}};
  for (const auto& c : cases) EXPECT_EQ(brandName(brandOfNumber(c.number)), c.name) << c.number;
  EXPECT_EQ(brandFromServiceName("amex"), CardBrand::amex);
  EXPECT_EQ(brandFromServiceName("nonsense"), CardBrand::unknown);
}

// The number ending in 4241 sums to 79 under the Luhn rule, where the one ending in 4242 sums to
// 80 and passes. The eight-digit number sums to 40, which also passes, so its length is what gets
// it refused. A year of 30 is taken as 2030.
TEST(CardDetailsRules, RefusesWhatThePaymentServiceWouldRefuse) {
  struct Case {
    CardParams card;
    const char* code;  // empty: accepted
  } cases[] = {{{"4242424242424242", 12, 2030, "123"}, ""},
               {{"4242424242424242", 12, 30, "1234"}, ""},
               {{"4242424242424241", 12, 2030, "123"}, "incorrect_number"},
               {{"4242 4242 4242 4242", 12, 2030, "123"}, "incorrect_number"},
               {{"42424242", 12, 2030, "123"}, "incorrect_number"},
               {{"4242424242424242", 13, 2030, "123"}, "invalid_expiry_month"},
               {{"4242424242424242", 5, 2026, "123"}, "invalid_expiry_year"},
               {{"4242424242424242", 12, 2026, "123"}, ""},
               {{"4242424242424242", 12, 2030, "12"}, "invalid_cvc"},
               {{"4242424242424242", 12, 2030, "12a"}, "invalid_cvc"}};
  for (const auto& c : cases) {
    // The rules are judged as of December 2026, so 12/2026 is still accepted in its last month.
    // 5/2026 has passed and is reported against the year, although the month is what makes it too
    // old.
    auto refusal = cardRefusal(c.card, 2026, 12);
    EXPECT_EQ(refusal ? refusal->code : "", c.code) << c.card.number << " " << c.card.expMonth << "/" << c.card.expYear;
  }
}

// The refusal must still come through the callback on the main loop, and the empty call list shows
// that the backend was not asked.
TEST_F(PaymentClientTest, WithoutAPublishableKeyNothingReachesTheServiceAndTheCallerHearsWhyOnTheMainQueue) {
  PaymentAPIClient::setDefaultPublishableKey("");
  auto result = createCard("4242424242424242");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->code, "no_publishable_key");
  EXPECT_TRUE(result.onMain);
  EXPECT_TRUE(scripted->calls().empty());
}

TEST_F(PaymentClientTest, ACardThatPaysSucceedsAtItsConfirmationWithNothingLeftToDo) {
  auto card = createCard("4242424242424242");
  ASSERT_TRUE(card.method);
  EXPECT_EQ(card.method->card.last4, "4242");
  EXPECT_EQ(brandName(card.method->card.brand), "Visa");
  EXPECT_TRUE(card.onMain);
  auto secret = scripted->addIntent(1250, card.method->stripeId);
  auto confirmed = confirm(secret);
  ASSERT_TRUE(confirmed.intent);
  EXPECT_TRUE(confirmed.onMain);
  EXPECT_EQ(confirmed.intent->status, PaymentIntentStatus::succeeded);
  EXPECT_EQ(confirmed.intent->clientSecret, secret);

  // Asking for the next action of a paid intent must report success without showing a prompt.
  TestContext context;
  std::optional<ActionResult> result;
  startNextAction(secret, context, result);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, PaymentHandlerActionStatus::succeeded);
  EXPECT_TRUE(context.prompts.empty());
  for (const auto& key : scripted->keys()) EXPECT_EQ(key, yumbora::config::paymentPublishableKey());
}

// Refusing sends the intent back to needing a payment method, while cancelling leaves it waiting
// for the same check, so the payment can be taken up again.
TEST_F(PaymentClientTest, TheBankCheckIsPresentedOverTheContextAndItsAnswerDecides) {
  struct Case {
    BankCheckAnswer answer;
    PaymentHandlerActionStatus status;
    PaymentIntentStatus intentAfter;
  } cases[] = {
      {BankCheckAnswer::approve, PaymentHandlerActionStatus::succeeded, PaymentIntentStatus::succeeded},
      {BankCheckAnswer::refuse, PaymentHandlerActionStatus::failed, PaymentIntentStatus::requiresPaymentMethod},
      {BankCheckAnswer::cancel, PaymentHandlerActionStatus::canceled, PaymentIntentStatus::requiresAction},
  };
  for (const auto& c : cases) {
    auto card = createCard("4000002500003155");
    ASSERT_TRUE(card.method);
    auto secret = scripted->addIntent(2460, card.method->stripeId);
    auto confirmed = confirm(secret);
    ASSERT_TRUE(confirmed.intent);
    EXPECT_EQ(confirmed.intent->status, PaymentIntentStatus::requiresAction);
    EXPECT_EQ(confirmed.intent->nextAction.kind, NextAction::Kind::bankCheck);

    TestContext context;
    std::optional<ActionResult> result;
    startNextAction(secret, context, result);
    // No answer was set on the context, so the prompt is open and its decision sits in pending.
    ASSERT_EQ(context.prompts.size(), 1u);
    EXPECT_EQ(context.prompts[0].amount, 2460);
    EXPECT_FALSE(result) << "the handler waits for the diner";
    context.pending(c.answer);
    // In the refuse and cancel cases an approval that got through here would change both the
    // status and the intent checked below.
    context.pending(BankCheckAnswer::approve);  // a second tap counts for nothing
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->status, c.status);
    EXPECT_EQ(scripted->intent(secret)->status, c.intentAfter);
  }
}

// These cards are accepted when the method is created and fail only at confirmation. The general
// code is the same for both, and the decline code tells them apart.
TEST_F(PaymentClientTest, DeclinedCardsFailTheirConfirmationWithTheBanksReason) {
  struct Case {
    const char* number;
    const char* decline;
  } cases[] = {{"4000000000000002", "generic_decline"}, {"4000000000009995", "insufficient_funds"}};
  for (const auto& c : cases) {
    auto card = createCard(c.number);
    ASSERT_TRUE(card.method);
    auto confirmed = confirm(scripted->addIntent(900, card.method->stripeId));
    EXPECT_FALSE(confirmed.intent);
    ASSERT_TRUE(confirmed.error);
    EXPECT_EQ(confirmed.error->code, "card_declined");
    EXPECT_EQ(confirmed.error->declineCode, c.decline);
  }
}

// The handler hands a link to the context instead of a prompt, then waits for the app to be opened
// with the return URL. Another URL must be left unclaimed and must not finish the action.
TEST_F(PaymentClientTest, AnOutOfAppCheckWaitsForTheReturnURL) {
  auto card = createCard("4000002760003184");
  auto secret = scripted->addIntent(1000, card.method->stripeId);
  ASSERT_TRUE(confirm(secret).intent);
  TestContext context;
  std::optional<ActionResult> result;
  startNextAction(secret, context, result);
  ASSERT_EQ(context.opened.size(), 1u);
  EXPECT_FALSE(result);
  EXPECT_FALSE(URLCallbackRouter::shared().open("quillmere://elsewhere"));
  EXPECT_FALSE(result);
  // The diner approves on the bank's page, which sends them back to the app.
  std::optional<IntentResult> approved;
  // Settles the check at the backend, as the bank would. The handler's own result still depends on
  // the return URL that follows. The true stored below is just a filler, as this test does not
  // look at the thread.
  PaymentAPIClient::shared().answerBankCheck(secret, true, [&](auto intent, auto error) {
    approved = IntentResult{intent, error, true};
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return approved.has_value(); }));
  // The return URL is recognised with a query attached. Once it has been used, the same address is
  // no longer claimed.
  EXPECT_TRUE(URLCallbackRouter::shared().open("quillmere://payment.success?payment_intent=x"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, PaymentHandlerActionStatus::succeeded);
  EXPECT_FALSE(URLCallbackRouter::shared().open("quillmere://payment.success")) << "nothing waits any more";
}

// The secret belongs to no intent, and none is needed: the scripted failure is what the handler
// meets when it looks the intent up. It must reach the caller as a failed action that keeps the
// error's code.
TEST_F(PaymentClientTest, AFailedRetrievalFailsTheNextAction) {
  scripted->failNext(PaymentError{"The payment service did not answer.", "network", ""});
  TestContext context;
  std::optional<ActionResult> result;
  startNextAction("pi_x_secret_y", context, result);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, PaymentHandlerActionStatus::failed);
  EXPECT_EQ(result->error->code, "network");
}

// The checkout screen's part of a wallet payment.
class TestWalletDelegate : public WalletPayContextDelegate {
public:
  // Has to be set before the sheet is authorised, since calling an empty function throws.
  // Returning nothing stands for a checkout that could not get an intent.
  std::function<std::optional<std::string>()> secretFor;
  std::vector<PaymentMethod> methods;
  std::optional<WalletPayStatus> status;
  std::optional<PaymentError> error;

  // Keeps the method for later checks and answers at once, with either a secret or an error, not
  // both.
  void didCreatePaymentMethod(const PaymentMethod& method, ClientSecretCompletion completion) override {
    methods.push_back(method);
    auto secret = secretFor();
    if (secret)
      completion(secret, std::nullopt);
    else
      completion(std::nullopt, PaymentError{"Payment failed!!", "payment_failed", ""});
  }
  void didCompleteWith(WalletPayStatus s, std::optional<PaymentError> e) override {
    status = s;
    error = e;
  }
};

class TestSheet : public WalletPaySheetPresenter {
public:
  bool authorise = true;
  std::vector<PaymentRequest> shown;
  // Answers before returning, so the flow has to cope with a decision made while the sheet is
  // still being presented.
  void presentSheet(const PaymentRequest& request, std::function<void(bool)> answer) override {
    shown.push_back(request);
    answer(authorise);
  }
};

// The total is in pounds while intents count pence, so 15.5 here goes with an intent of 1550.
PaymentRequest gbpRequest(double total) {
  auto request = paymentRequest("merchant.com.yumbora", "GB", "GBP");
  request.paymentSummaryItems = {{"Yumbora", total}};
  return request;
}

// The refused requests are one with a total of zero, one with no items at all, and a payable one
// on a device without wallet support.
TEST_F(PaymentClientTest, WalletPayCannotStartOnADeviceWithoutItOrForNothing) {
  auto delegate = std::make_shared<TestWalletDelegate>();
  EXPECT_FALSE(WalletPayContext::make(gbpRequest(0), delegate));
  EXPECT_FALSE(WalletPayContext::make(paymentRequest("m", "GB", "GBP"), delegate));
  PaymentAPIClient::setDeviceSupportsWalletPay(false);
  EXPECT_FALSE(WalletPayContext::make(gbpRequest(12.5), delegate));
}

// Declining the sheet must end as a cancellation, and a missing intent as an error. Both have to
// reach the delegate just as success does, or the checkout would go on waiting.
TEST_F(PaymentClientTest, WalletPayRunsSheetMethodIntentAndConfirmationToItsCompletion) {
  struct Case {
    bool authorise;
    bool intentGiven;
    WalletPayStatus status;
  } cases[] = {{true, true, WalletPayStatus::success},
               {false, true, WalletPayStatus::userCancellation},
               {true, false, WalletPayStatus::error}};
  for (const auto& c : cases) {
    auto delegate = std::make_shared<TestWalletDelegate>();
    std::string secret;
    delegate->secretFor = [&]() -> std::optional<std::string> {
      if (!c.intentGiven) return std::nullopt;
      // Made without a payment method, so the method found on the intent at the end must have been
      // attached by the confirmation.
      secret = scripted->addIntent(1550);
      return secret;
    };
    TestSheet sheet;
    sheet.authorise = c.authorise;
    auto context = WalletPayContext::make(gbpRequest(15.5), delegate);
    ASSERT_TRUE(context);
    context->presentApplePay(sheet);
    // The test drops its only reference while the payment is still under way, so the completion
    // below shows that the flow does not depend on its caller holding on to it.
    context.reset();  // the flow keeps itself alive
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->status.has_value(); }));
    EXPECT_EQ(*delegate->status, c.status);
    ASSERT_EQ(sheet.shown.size(), 1u);
    EXPECT_EQ(sheet.shown[0].countryCode, "GB");
    EXPECT_EQ(sheet.shown[0].currencyCode, "GBP");
    // Only a successful run is certain to have filled in the secret, so the intent is looked up in
    // that case alone.
    if (c.status == WalletPayStatus::success) {
      ASSERT_EQ(delegate->methods.size(), 1u);
      EXPECT_EQ(scripted->intent(secret)->status, PaymentIntentStatus::succeeded);
      EXPECT_EQ(scripted->intent(secret)->paymentMethodId, delegate->methods[0].stripeId);
    }
  }
}

// The real backend against the stand-in's payment endpoints.
class PaymentServiceTest : public PaymentClientTest {
protected:
  // The base SetUp installs the scripted backend, so it has to run first; the other way round it
  // would replace the real one.
  void SetUp() override {
    PaymentClientTest::SetUp();
    PaymentAPIClient::shared().setBackend(std::make_shared<ServicePaymentBackend>(standIn.root()));
    // A separate client that plays the ordering service and the diner's browser, neither of which
    // goes through the payment client.
    http = std::make_unique<httplib::Client>("127.0.0.1", standIn.service->port());
  }

  // An intent for `pence` charged to `method`, as the ordering service would make it.
  std::string intentFor(std::int64_t pence, const std::string& method) {
    auto result =
        http->Post("/test-mode/payments/intent", "amount=" + std::to_string(pence) + "&payment_method=" + method,
                   "application/x-www-form-urlencoded");
    EXPECT_TRUE(result && result->status == 200);
    return Json::parse(result->body).value("client_secret", "");
  }

  testing::StandInService standIn;
  std::unique_ptr<httplib::Client> http;
};

// The key is well formed but wrong, so unlike a blank one it reaches the service, which refuses
// it.
TEST_F(PaymentServiceTest, RefusesACallWithoutTheBuildsKey) {
  PaymentAPIClient::setDefaultPublishableKey("pk_test_wrong");
  auto result = createCard("4242424242424242");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->code, "invalid_api_key");
}

// Runs the test cards through the real backend, then searches the log and the service's files for
// anything that should not have been kept.
TEST_F(PaymentServiceTest, EachTestCardBehavesAsNamedAndOnlyItsLastFourDigitsStay) {
  platform::foundation::LogCapture log;
  auto refused = createCard("4242424242424241");
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->code, "incorrect_number");

  // The security code differs from createCard's default so that the search of the files below can
  // look for it.
  auto pays = createCard("5555555555554444", 2034, "737");
  ASSERT_TRUE(pays.method);
  EXPECT_EQ(brandName(pays.method->card.brand), "Mastercard");
  EXPECT_EQ(pays.method->card.last4, "4444");
  auto paid = confirm(intentFor(1250, pays.method->stripeId));
  ASSERT_TRUE(paid.intent);
  EXPECT_EQ(paid.intent->status, PaymentIntentStatus::succeeded);
  EXPECT_EQ(paid.intent->amount, 1250);

  for (auto [number, decline] :
       {std::pair{"4000000000000002", "generic_decline"}, std::pair{"4000000000009995", "insufficient_funds"}}) {
    auto card = createCard(number);
    ASSERT_TRUE(card.method);
    auto declined = confirm(intentFor(900, card.method->stripeId));
    ASSERT_TRUE(declined.error);
    EXPECT_EQ(declined.error->declineCode, decline);
  }

  for (auto answer : {BankCheckAnswer::approve, BankCheckAnswer::refuse}) {
    auto card = createCard("4000002500003155");
    auto secret = intentFor(700, card.method->stripeId);
    ASSERT_EQ(confirm(secret).intent->nextAction.kind, NextAction::Kind::bankCheck);
    TestContext context;
    // Set in advance, so the context decides inside presentBankCheck and no pending call is
    // needed.
    context.answer = answer;
    std::optional<ActionResult> result;
    startNextAction(secret, context, result);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->status, answer == BankCheckAnswer::approve ? PaymentHandlerActionStatus::succeeded
                                                                 : PaymentHandlerActionStatus::failed);
  }

  // Lets queued work finish first, so that anything it logs is included in the search.
  RunLoop::main().runUntilIdle();
  for (const char* secret : {"5555555555554444", "4000002500003155", "card[cvc]"})
    EXPECT_FALSE(log.contains(secret)) << secret << " in the log";
  // Stopped before its folder is read, so that the files are not changing during the search.
  standIn.service->stop();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(standIn.folder.path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The CVC as a stored value would read: three digits alone turn up by chance in a megabyte of pages.
    for (const char* secret : {"5555555555554444", "4000002500003155", "\"737\"", "=737"})
      EXPECT_EQ(bytes.str().find(secret), std::string::npos) << secret << " in " << entry.path();
  }
}

// The same out-of-app check as in the scripted test, but approved by fetching the page the link
// leads to. The service learns of the approval from that request, and the handler learns of the
// return from the URL.
TEST_F(PaymentServiceTest, TheBanksPageOutsideTheAppSendsTheDinerBackThroughTheReturnURL) {
  auto card = createCard("4000002760003184");
  auto secret = intentFor(1800, card.method->stripeId);
  auto confirmed = confirm(secret);
  ASSERT_EQ(confirmed.intent->nextAction.kind, NextAction::Kind::outOfApp);
  TestContext context;
  std::optional<ActionResult> result;
  startNextAction(secret, context, result);
  // The answer comes over HTTP, so an idle loop does not yet mean that the link has been opened,
  // and the test waits for it.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !context.opened.empty(); }));
  // The diner's browser on the bank's page.
  auto page = context.opened[0].substr(context.opened[0].find("/payments/"));
  // The page was cut down to its path and query because the client already knows the host. The
  // answer is joined with an ampersand, as the link carries a query of its own.
  auto approved = http->Get(page + "&answer=approve");
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->status, 200);
  EXPECT_TRUE(URLCallbackRouter::shared().open(PaymentHandler::kReturnURL));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->status, PaymentHandlerActionStatus::succeeded);
}

// Knowing an intent's id is not enough: with a wrong ending to the secret the service answers as
// if the intent did not exist. The failed try must leave the intent payable, which the
// confirmation after it shows.
TEST_F(PaymentServiceTest, AnIntentIsReachedOnlyWithItsClientSecret) {
  auto card = createCard("4242424242424242");
  auto secret = intentFor(500, card.method->stripeId);
  auto id = intentIdOfClientSecret(secret);
  auto wrong = confirm(id + "_secret_guessed");
  ASSERT_TRUE(wrong.error);
  EXPECT_EQ(wrong.error->code, "resource_missing");
  EXPECT_EQ(confirm(secret).intent->status, PaymentIntentStatus::succeeded);
  auto again = confirm(secret);
  ASSERT_TRUE(again.error) << "a paid intent is not paid twice";
}

TEST_F(PaymentServiceTest, WalletPayAgainstTheStandIn) {
  auto delegate = std::make_shared<TestWalletDelegate>();
  // The method is left blank because the wallet creates one only during the flow. 2210 pence
  // matches the 22.10 shown on the sheet.
  delegate->secretFor = [&]() -> std::optional<std::string> { return intentFor(2210, ""); };
  TestSheet sheet;
  auto context = WalletPayContext::make(gbpRequest(22.10), delegate);
  context->presentApplePay(sheet);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->status.has_value(); }));
  EXPECT_EQ(*delegate->status, WalletPayStatus::success);
  EXPECT_EQ(delegate->methods.at(0).type, "wallet");
}

}  // namespace payment_client_tests
}  // namespace platform::services
