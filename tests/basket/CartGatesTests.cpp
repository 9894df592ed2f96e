/*
 * Checks what can stop an order before it is sent, and how the answer to the offer check sets the
 * discount. The first test needs no service: placeOrder reports a refusal through its completion
 * before it returns, so the results are read on the next line. The second scripts the service's
 * answer, calls recalculateCart and waits for cartAlertAction, which signals that the answer has
 * been handled.
 */
#include "BasketFixture.h"
#include "service/TestScript.h"

namespace yumbora::testing {
namespace cart_gates_tests {

class CartGatesTest : public BasketTest {
protected:
  // Stored data goes first so that the new engine starts empty and takes over this restaurant
  // record, along with its card minimum of 7.50, from the first line added.
  CartManager& basketOf(double price) {
    platform::foundation::UserDefaults::standard().remove(StoredKey::previousCart);
    platform::foundation::UserDefaults::standard().remove(StoredKey::cartRestaurant);
    auto& cart = makeEngine();
    auto menu = item(6, price);
    auto r = restaurantRecord(1);
    r.cardMinOrder = 7.5;
    cart.addToCart(menu, r, false);
    return cart;
  }
};

TEST_F(CartGatesTest, TheVerificationAndMinimumGatesBeforeAnythingIsSent) {
  SiteSettingsModel settings;
  settings.orderVerify = 1;
  settings.orderVerifyType = "Both";
  // Cash on delivery is matched in any letter case, and the gate asks just for what is still
  // unverified: with "both" and a verified e-mail it asks for the phone. The e-mail setting is
  // spelled "mail"; the value "email" matches no rule and lets the order through. Stripe is not
  // held even when nothing is verified.
  struct Case {
    const char* type;
    std::optional<std::pair<int, int>> verified;  // e-mail, phone; none: no stored user
    const char* method;
    std::optional<OTPType> asked;  // none: the gate lets it through
  } cases[] = {
      {"both", std::pair{1, 0}, "COD", OTPType::phone},  {"both", std::pair{0, 0}, "Cod", OTPType::both},
      {"both", std::nullopt, "cod", OTPType::both},      {"both", std::pair{0, 1}, "COD", OTPType::email},
      {"phone", std::pair{1, 0}, "COD", OTPType::phone}, {"mail", std::pair{0, 1}, "COD", OTPType::email},
      {"email", std::pair{0, 0}, "COD", std::nullopt},   {"both", std::pair{0, 0}, "Stripe", std::nullopt},
  };
  for (const auto& c : cases) {
    settings.orderVerifyType = c.type;
    StoredValues::setSiteSettings(settings);
    if (c.verified) {
      UserModel user;
      user.emailVerify = c.verified->first;
      user.phoneVerify = c.verified->second;
      StoredValues::setUserData(user);
    } else {
      // The stored user has to be removed explicitly, or the user of the previous case would still
      // be found. With no user, both checks count as open.
      StoredValues::setUserData(std::nullopt);
    }
    auto& cart = basketOf(10);
    // Starting from none means that any other value seen afterwards was set by this placeOrder
    // call.
    cart.verifyUserViewType.set(OTPType::none);
    cart.selectedPaymentMethod = c.method;
    std::optional<CartManager::OrderOutcome::Step> step;
    cart.placeOrder([&](const CartManager::OrderOutcome& outcome) { step = outcome.step; });
    if (c.asked) {
      EXPECT_EQ(cart.verifyUserViewType.get(), *c.asked) << c.type << " " << c.method;
      EXPECT_EQ(step, CartManager::OrderOutcome::Step::verifyFirst) << "the completion hears why it stopped";
      EXPECT_FALSE(cart.orderAction) << "nothing sent";
    } else {
      // For the cases let through, the test looks at the gate alone and makes no claim about how
      // the order goes on.
      EXPECT_EQ(cart.verifyUserViewType.get(), OTPType::none) << c.type << " " << c.method;
    }
  }

  // Clearing the settings switches verification off, so the card minimum is what remains to stop
  // the order. The basket of 5 is below 7.50.
  StoredValues::setSiteSettings(std::nullopt);
  auto& cart = basketOf(5);
  std::vector<std::string> messages;
  // Empty messages are skipped, so the list holds just the refusals that have something to say.
  auto record = [&](const CartManager::OrderOutcome& outcome) {
    if (!outcome.message.empty()) messages.push_back(outcome.message);
  };
  cart.placeOrder(record);
  EXPECT_TRUE(messages.empty()) << "no payment method: nothing happens";
  cart.selectedPaymentMethod = "Stripe";
  cart.placeOrder(record);
  // The size is asserted first because the next line indexes the list.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Restaurant minimum order for card is \u00A37.50");
  EXPECT_FALSE(cart.orderAction) << "a refused order keeps no completion";
}

TEST_F(CartGatesTest, TheOfferChecksAnswerDecidesTheDiscount) {
  startService();
  signIn();
  // Where the answer holds both an amount of 3 and a percentage of 10, the discount is 3, not 10%
  // of 20; the percentage shows up in the text alone. With eligible offers to choose from, the
  // amount of 3 is not applied.
  struct Case {
    const char* name;
    int status;
    Json body;
    bool applied;
    double discount;
    const char* text;
  } cases[] = {
      {"an amount", 200,
       Json{{"offer_amount", 3},
            {"offer_percentage", 0},
            {"applied_offers", Json::array()},
            {"eligible_offers", Json::array()}},
       true, 3, "Offer"},
      {"a percentage", 200,
       Json{{"offer_amount", 3},
            {"offer_percentage", 10},
            {"applied_offers", Json::array()},
            {"eligible_offers", Json::array()}},
       true, 3, "Offer (10.0%)"},
      {"eligible offers keep the discount as it is", 200,
       Json{{"offer_amount", 3},
            {"applied_offers", Json::array()},
            {"eligible_offers", Json::array({Json{{"menu_id", 1}, {"menu_name", "Free dip"}}})}},
       true, 0, "Offer"},
      {"a failed check", 500, Json{{"message", "down"}}, false, 0, "Offer"},
  };
  for (const auto& c : cases) {
    standin::ScriptedAnswer scripted;
    scripted.status = c.status;
    scripted.body = c.body.dump();
    // The script has to be in place before recalculateCart sends its request.
    service->testScript().set("order/offer-check/", scripted);
    auto& cart = basketOf(20);
    settle();
    // 7 and "Voucher" match none of the expected results, so each case also proves that the old
    // discount and its text are gone, even after a failed check.
    cart.offerDiscount = 7;
    cart.offerText = "Voucher";
    // The outer optional tells whether the action was called, the inner one whether it brought a
    // message. A plain optional could not tell "not called yet" from "called without a message".
    std::optional<std::optional<std::string>> alert;
    cart.cartAlertAction = [&](std::optional<std::string> message) { alert = message; };
    cart.recalculateCart();
    ASSERT_TRUE(runUntil([&] { return alert.has_value(); })) << c.name;
    settle();
    EXPECT_EQ(cart.AppliedOffer.has_value(), c.applied) << c.name;
    EXPECT_EQ(cart.rewrdData.has_value(), c.applied) << c.name;
    EXPECT_NEAR(cart.offerDiscount, c.discount, 1e-9) << c.name;
    EXPECT_EQ(cart.offerText, c.text) << c.name;
    // Even the failed check reports no message; the diner just loses the discount.
    EXPECT_EQ(*alert, std::nullopt);
  }
}

}  // namespace cart_gates_tests
}  // namespace yumbora::testing
