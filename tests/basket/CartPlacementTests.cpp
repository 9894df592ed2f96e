/*
 * Drives whole baskets through order placement against a running service and, for cards and
 * wallets, on through the shared payment client to a final status. A basket is built signed out,
 * reloaded from the service, signed in and its offers checked; it is then placed with a named
 * method, and the outcome's client secret feeds the card confirmation. The wallet path asks for
 * its secret later, from inside the wallet delegate. The answers come back through callbacks, so
 * the helpers pump the run loop until a local optional is filled and turn a missing answer into a
 * failing value.
 */
#include "BasketFixture.h"
#include "platform/services/PaymentAPIClient.h"
#include "platform/services/PaymentHandler.h"
#include "platform/services/ServicePaymentBackend.h"
#include "platform/services/WalletPay.h"

namespace yumbora::testing {
namespace cart_placement_tests {

using platform::services::PaymentAPIClient;

// A copy of what placeOrder hands its callback, so that a test can read it after the callback has
// returned. An empty message means the order was accepted. A card order then has a client secret,
// a cash order has an empty one, and applePay tells the screen to go on with the wallet.
struct Outcome {
  std::string message;
  std::string clientSecret;
  bool applePay = false;
};

// The checkout screen's part of a bank check: the diner's answer, given at once.
class ApprovingContext : public platform::services::PaymentAuthenticationContext {
public:
  explicit ApprovingContext(platform::services::BankCheckAnswer answer) : answer_(answer) {}
  // Answers inside the call, after raising the count, so the count is right whatever the decision
  // sets off.
  void presentBankCheck(const platform::services::BankCheckPrompt&,
                        std::function<void(platform::services::BankCheckAnswer)> decide) override {
    ++presented;
    decide(answer_);
  }
  // A check that leaves the app gets no answer from this context, so a test relying on one would
  // wait in vain.
  void openOutsideApp(const std::string&) override {}
  // Tells a payment that went through without a bank check (0) from one that was approved after it
  // (1); the status alone is the same for both.
  int presented = 0;

private:
  platform::services::BankCheckAnswer answer_;
};

class CartPlacementTest : public BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    // The service has to be running before the backend below can be built from its address.
    startService();
    PaymentAPIClient::setDefaultPublishableKey(std::string(config::paymentPublishableKey()));
    PaymentAPIClient::setDeviceSupportsWalletPay(true);
    PaymentAPIClient::shared().setBackend(
        std::make_shared<platform::services::ServicePaymentBackend>(service->baseUrl()));
  }
  void TearDown() override {
    // The shared client outlives the fixture, so it lets go of the backend aimed at this test's
    // service before the base class tears down.
    PaymentAPIClient::shared().setBackend(nullptr);
    BasketTest::TearDown();
  }

  // Restaurant 1's Garlic Bread (Regular 4.75; Large 7.25 with Extra cheese 0.80) and Lasagne (15.00).
  static RestaurantMenuModel garlicBread(bool large, bool cheese) {
    auto menu = item(1, large ? 7.25 : 4.75, cheese ? 0.8 : 0, cheese ? "Extra cheese" : "");
    menu.menuName = "Garlic Bread";
    // The large size is named by the selected variant, while its price is also written to the
    // first listed one. front() relies on item() having filled arrVariant.
    if (large) {
      menu.selectedVaraint = std::make_shared<VaraintModel>();
      menu.selectedVaraint->name = "Large";
      menu.arrVariant.front()->price = 7.25;
    }
    return menu;
  }
  static RestaurantMenuModel lasagne() {
    auto menu = item(6, 15.0);
    menu.menuName = "Lasagne";
    return menu;
  }

  // A basket of restaurant 1 reloaded from the service, with the diner signed in and the offers checked.
  CartManager& basket(const std::vector<std::pair<RestaurantMenuModel, int>>& lines, bool delivery = false) {
    auto& defaults = platform::foundation::UserDefaults::standard();
    // A new engine restores the stored basket, so without these removals a second call in one test
    // would start with the lines of the first. The login flag is cleared too, because the diner
    // signs in only after the reload.
    defaults.remove(StoredKey::previousCart);
    defaults.remove(StoredKey::cartRestaurant);
    defaults.set(StoredKey::isLogin, false);
    auto& cart = makeEngine();
    // One addToCart call per unit: {lasagne(), 3} adds the dish three times.
    for (auto [menu, units] : lines)
      for (int unit = 0; unit < units; ++unit) cart.addToCart(menu, restaurantRecord(1), false);
    // The outer optional says whether an answer came, the inner one holds the error message. An
    // answer without a message is a successful reload, so a plain optional could not tell success
    // from silence.
    std::optional<std::optional<std::string>> reloaded;
    cart.fetchRestaurantDetails([&](std::optional<std::string> message) { reloaded = message; });
    EXPECT_TRUE(runUntil([&] { return reloaded.has_value(); }));
    // The message is read only when the check fails, and then both optionals are known to be set.
    EXPECT_FALSE(reloaded && *reloaded) << **reloaded;
    signIn();
    cart.isDeliverySelected = delivery;
    if (delivery) {
      cart.address = std::make_shared<AddressModel>();
      cart.address->id = 5;
      cart.address->address = "1 High Street";
      cart.address->zipcode = "YB1 2AB";
      cart.address->deliveryCharge = 2.0;  // the restaurant's delivery charge, as the address book quotes it
    }
    // Comes last, so that the offers are worked out for the signed-in diner with the delivery
    // choice and address already in place.
    checkOffers(cart);
    return cart;
  }

  // Starts a recalculation and waits for its answer, which arrives through cartAlertAction. The
  // action captures the local counter by reference, so it has to be cleared before this method
  // returns.
  void checkOffers(CartManager& cart) {
    int checks = 0;
    cart.cartAlertAction = [&](std::optional<std::string>) { ++checks; };
    cart.recalculateCart();
    EXPECT_TRUE(runUntil([&] { return checks == 1; }));
    cart.cartAlertAction = nullptr;
  }

  // Places the basket and waits for the answer. Without one, the message reads "(no outcome)",
  // which is not empty, so the callers cannot take silence for an accepted order.
  Outcome place(CartManager& cart, const std::string& method) {
    cart.selectedPaymentMethod = method;
    std::optional<Outcome> outcome;
    cart.placeOrder([&](const CartManager::OrderOutcome& placed) {
      outcome = Outcome{placed.message, placed.clientSecret, placed.applePay};
    });
    EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(Outcome{"(no outcome)", "", false});
  }

  // What the checkout screen does with a card's client secret: one confirmation, then the next action.
  platform::services::PaymentHandlerActionStatus payByCard(const std::string& secret,
                                                           platform::services::BankCheckAnswer answer,
                                                           int* presented = nullptr) {
    std::optional<bool> confirmed;
    platform::services::PaymentIntentParams params(secret);
    params.returnURL = platform::services::PaymentHandler::kReturnURL;
    // A missing intent means the confirmation was refused. The method then ends as failed without
    // a next action, and the caller's presented count stays untouched.
    PaymentAPIClient::shared().confirmPaymentIntent(params, [&](auto intent, auto) { confirmed = intent.has_value(); });
    EXPECT_TRUE(runUntil([&] { return confirmed.has_value(); }));
    if (!*confirmed) return platform::services::PaymentHandlerActionStatus::failed;
    // The context lives on this stack frame, so the wait below must end before the frame does; the
    // handler may ask it for the bank check until the status arrives.
    ApprovingContext context(answer);
    std::optional<platform::services::PaymentHandlerActionStatus> status;
    platform::services::PaymentHandler::shared().handleNextAction(
        secret, context, platform::services::PaymentHandler::kReturnURL, [&](auto s, auto, auto) { status = s; });
    EXPECT_TRUE(runUntil([&] { return status.has_value(); }));
    if (presented) *presented = context.presented;
    return status.value_or(platform::services::PaymentHandlerActionStatus::failed);
  }

  static CardModel card(std::int64_t id, const std::string& token) {
    CardModel chosen;
    chosen.id = id;
    chosen.stripeToken = token;
    return chosen;
  }
};

// One basket paid three ways. The first card goes through with no check shown; the second shows
// exactly one, and the diner's answer decides between succeeded and failed.
TEST_F(CartPlacementTest, ACardOrderIsPaidWithAndWithoutTheBanksCheck) {
  struct Case {
    std::int64_t cardId;
    const char* token;
    platform::services::BankCheckAnswer answer;
    platform::services::PaymentHandlerActionStatus status;
    int presented;
  } cases[] = {
      {8101, "pm_card_visa", platform::services::BankCheckAnswer::approve,
       platform::services::PaymentHandlerActionStatus::succeeded, 0},
      {8102, "pm_card_bank_check", platform::services::BankCheckAnswer::approve,
       platform::services::PaymentHandlerActionStatus::succeeded, 1},
      {8102, "pm_card_bank_check", platform::services::BankCheckAnswer::refuse,
       platform::services::PaymentHandlerActionStatus::failed, 1},
  };
  for (const auto& c : cases) {
    auto& cart = basket({{garlicBread(true, true), 2}, {lasagne(), 1}});
    cart.selectedCard = card(c.cardId, c.token);
    auto outcome = place(cart, "Stripe");
    ASSERT_EQ(outcome.message, "") << c.token;
    ASSERT_FALSE(outcome.clientSecret.empty());
    EXPECT_FALSE(outcome.applePay);
    ASSERT_TRUE(cart.orderData);
    // Starts at -1 so that a confirmation that failed early does not pass for a payment with 0
    // checks.
    int presented = -1;
    EXPECT_EQ(payByCard(outcome.clientSecret, c.answer, &presented), c.status) << c.token;
    EXPECT_EQ(presented, c.presented);
  }
}

// An order is reused for as long as it is unpaid. The declined payment leaves its id in place for
// the second attempt, and the successful payment makes the third attempt get a new id.
TEST_F(CartPlacementTest, ADeclinedCardLeavesTheOrderUnpaidAndPayingAgainReusesIt) {
  auto& cart = basket({{lasagne(), 1}});
  cart.selectedCard = card(8104, "pm_card_declined");
  auto first = place(cart, "Stripe");
  ASSERT_EQ(first.message, "");
  EXPECT_EQ(payByCard(first.clientSecret, platform::services::BankCheckAnswer::approve),
            platform::services::PaymentHandlerActionStatus::failed);
  // Copied out, since placing again updates orderData.
  auto orderId = cart.orderData->id;

  // The diner picks another card and pays again for the same basket: the same order.
  cart.selectedCard = card(8101, "pm_card_visa");
  auto second = place(cart, "Stripe");
  ASSERT_EQ(second.message, "");
  EXPECT_EQ(cart.orderData->id, orderId);
  EXPECT_EQ(payByCard(second.clientSecret, platform::services::BankCheckAnswer::approve),
            platform::services::PaymentHandlerActionStatus::succeeded);

  // Once paid, the same basket again is a new order.
  auto third = place(cart, "Stripe");
  ASSERT_EQ(third.message, "");
  // The basket and the card are the same as for the second attempt; what changed in between is
  // that the order was paid.
  EXPECT_NE(cart.orderData->id, orderId);
}

// The checkout screen's part of a wallet payment.
class CheckoutWalletDelegate : public platform::services::WalletPayContextDelegate {
public:
  // Keeps a reference, so the engine has to outlive the delegate and the wallet context using it.
  explicit CheckoutWalletDelegate(CartManager& cart) : cart_(cart) {}
  // Asks the engine for the payment intent once the wallet has a payment method. The completion is
  // captured by value because the engine may answer after this call has returned. It gets either
  // the secret or an error, not both.
  void didCreatePaymentMethod(const platform::services::PaymentMethod&, ClientSecretCompletion completion) override {
    cart_.createApplePayIntent([completion](bool success, std::string secret) {
      if (success)
        completion(secret, std::nullopt);
      else
        completion(std::nullopt, platform::services::PaymentError{"Payment Failed!!", "payment_failed", ""});
    });
  }
  void didCompleteWith(platform::services::WalletPayStatus s,
                       std::optional<platform::services::PaymentError>) override {
    status = s;
  }
  // Empty until the wallet flow ends, which is what the test waits for.
  std::optional<platform::services::WalletPayStatus> status;

private:
  CartManager& cart_;
};

// Plays a diner who authorises at once. The request is copied before the answer is given, so the
// test can look at what was shown after the flow has moved on.
class AuthorisingSheet : public platform::services::WalletPaySheetPresenter {
public:
  void presentSheet(const platform::services::PaymentRequest& request, std::function<void(bool)> answer) override {
    shown = request;
    answer(true);
  }
  platform::services::PaymentRequest shown;
};

TEST_F(CartPlacementTest, AWalletPayOrderAndACashOrder) {
  auto& cart = basket({{lasagne(), 1}});
  auto walletPay = place(cart, "Apple Pay");
  ASSERT_EQ(walletPay.message, "");
  // Placing with the wallet only flags the outcome; the secret is fetched by the delegate during
  // presentApplePay.
  EXPECT_TRUE(walletPay.applePay);
  auto request = platform::services::paymentRequest("merchant.com.yumbora", "GB", "GBP");
  request.paymentSummaryItems = {{"Yumbora", cart.grandTotalWithCharity}};
  auto delegate = std::make_shared<CheckoutWalletDelegate>(cart);
  auto context = platform::services::WalletPayContext::make(request, delegate);
  // make() can come back empty, so the context is checked before it is used.
  ASSERT_TRUE(context);
  AuthorisingSheet sheet;
  context->presentApplePay(sheet);
  ASSERT_TRUE(runUntil([&] { return delegate->status.has_value(); }));
  EXPECT_EQ(*delegate->status, platform::services::WalletPayStatus::success);
  EXPECT_EQ(sheet.shown.countryCode, "GB");

  auto& cash = basket({{lasagne(), 1}});
  auto outcome = place(cash, "COD");
  EXPECT_EQ(outcome.message, "");
  EXPECT_FALSE(outcome.applePay);
  EXPECT_EQ(outcome.clientSecret, "");
  EXPECT_EQ(cash.orderData->paymentMethod, "cod");
}

// Three refusals. The total is lowered by 1.00 while the lines stay as they were; one Regular at
// 4.75 is under the 5.00 card minimum; two Regulars, 9.50, are under the 12.50 delivery minimum.
TEST_F(CartPlacementTest, ADoctoredTotalAndTheRestaurantsRulesAreRefused) {
  auto& cart = basket({{lasagne(), 1}});
  cart.grandTotal -= 1.0;
  EXPECT_EQ(place(cart, "COD").message, "Order failed!!");

  auto& small = basket({{garlicBread(false, false), 1}});
  EXPECT_EQ(place(small, "Stripe").message, "Restaurant minimum order for card is \u00A35.00");
  small.selectedCard = card(8101, "pm_card_visa");
  auto& delivered = basket({{garlicBread(false, false), 2}}, true);
  EXPECT_EQ(place(delivered, "COD").message, "Order failed!!") << "below the delivery minimum of 12.50";
}

// Compares the engine's total with the one on the placed order for several mixes of lines,
// delivery, tip and charity. Both delivery baskets are above the 12.50 minimum: two Lasagne and
// one Large with cheese are 30.00 + 8.05 = 38.05 before offers and charges.
TEST_F(CartPlacementTest, TheServiceChargesWhatTheEngineShows) {
  SiteSettingsModel settings;
  settings.charityAmount = 0.5;
  settings.charityMessage = "Food bank";
  StoredValues::setSiteSettings(settings);
  struct Case {
    std::vector<std::pair<RestaurantMenuModel, int>> lines;
    bool delivery;
    TipAmount tip;
    bool charity;
  } cases[] = {
      {{{lasagne(), 1}}, false, TipAmount::None, false},
      {{{lasagne(), 2}, {garlicBread(true, true), 1}}, true, TipAmount::Amount2, true},
      {{{garlicBread(true, true), 3}, {garlicBread(false, false), 2}}, true, TipAmount::Amount5, false},
      {{{lasagne(), 3}}, false, TipAmount::None, true},
  };
  for (const auto& c : cases) {
    auto& cart = basket(c.lines, c.delivery);
    cart.tipAmount = c.tip;
    cart.isCharityApplied = c.charity;
    // The tip and the charity were set after basket() did its sums, so the breakdown has to be
    // built again before the total is read.
    cart.buildPriceBreakdown();
    // Taken before placing, so that it is the figure the diner saw.
    auto shown = cart.grandTotal;
    auto outcome = place(cart, "COD");
    ASSERT_EQ(outcome.message, "") << "shown " << shown;
    // Half a penny of tolerance absorbs floating-point noise but not a penny's difference.
    EXPECT_NEAR(cart.orderData->GrandTotal, shown, 0.005);
  }
}

}  // namespace cart_placement_tests
}  // namespace yumbora::testing
