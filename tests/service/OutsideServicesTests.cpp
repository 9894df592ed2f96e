// The ordering service with its payment service and push channel at another address: intents are made
// there, what becomes of them is told back and read there, and status pushes go through the channel.
#include "ServiceFixture.h"
#include "config/BuildConfig.h"
#include "service/NeighbourServices.h"

namespace standin::testing {
namespace outside_services_tests {

// Runs two services: "outside" plays the payment service and push channel, and the fixture's own
// service takes the orders. "payments" talks to the first as the app or a key holder would, while
// postForm, get and client talk to the second.
struct OutsideServicesTest : ServiceTest {
  void SetUp() override {
    auto outsideOptions = options();
    // A data folder of its own keeps the two services from sharing records, so whatever one knows
    // of the other's payments has come over HTTP.
    outsideOptions.dataDir = outsideData.path();
    outside = std::make_unique<Service>(outsideOptions);
    // Has to run before its port and base URL are read, and before the ordering service is started
    // with that URL.
    outside->start();
    payments = std::make_unique<httplib::Client>("127.0.0.1", outside->port());

    auto o = options();
    // Both neighbours are the same outside service, which answers under /payments and /push.
    o.outside.payment = outside->baseUrl();
    o.outside.push = outside->baseUrl();
    startService(o);
  }

  static httplib::Headers withKey(const std::string& key) { return {{"Authorization", "Bearer " + key}}; }
  // The app's key makes payment methods and confirms intents. Making or reading intents, reading a
  // method and refunding are done with the secret key below.
  static httplib::Headers appKey() { return withKey(std::string(yumbora::config::paymentPublishableKey())); }
  static httplib::Headers secretKey() { return withKey(kDefaultPaymentSecretKey); }

  // A request without an answer gives null, and a body that is not JSON gives a discarded value
  // instead of throwing during the parse.
  static Json plain(const httplib::Result& result) {
    return result ? Json::parse(result->body, nullptr, false) : Json();
  }

  // A card made at the payment service by the app, then saved at the ordering service: its "pm_..." id.
  std::string saveCard(const std::string& number = "4242424242424242") {
    auto method = plain(payments->Post("/payments/v1/payment_methods", appKey(),
                                       httplib::Params{{"type", "card"},
                                                       {"card[number]", number},
                                                       {"card[exp_month]", "12"},
                                                       {"card[exp_year]", "2031"},
                                                       {"card[cvc]", "737"}}))
                      .value("id", "");
    auto saved = postForm(api("cards/"), httplib::Params{{"stripe_token_id", method}, {"customer_name", "Ada"}});
    EXPECT_EQ(saved.status, 200) << saved.raw;
    cardId = saved.json.value("id", std::int64_t{0});
    return method;
  }

  // Two Lasagne of restaurant 1 for collection, by card: the order's id.
  std::int64_t placeCardOrder() {
    // Uses the card saved last, so saveCard must have run first; without it card_id would be 0.
    auto placed = postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                           {"order_type", "pickup"},
                                                           {"carts", R"([{"menu_id":6,"quantity":2}])"},
                                                           {"payment_method", "Stripe"},
                                                           {"order_grand_total", "26.50"},
                                                           {"card_id", std::to_string(cardId)},
                                                           {"charity_amount", "0.0"}});
    EXPECT_EQ(placed.status, 200) << placed.raw;
    return placed.json.value("id", std::int64_t{0});
  }

  // The intent the ordering service has made for a payment: {client secret, "pi_..." id}.
  std::pair<std::string, std::string> intentFor(const std::string& method, const std::string& amount,
                                                std::int64_t orderId = 0) {
    // An orderId of 0 leaves the order out of the form, which makes the intent a wallet top-up
    // rather than the payment of an order.
    httplib::Params form{{"amount", amount}, {"stripe_token_id", method}};
    if (orderId) form.emplace("order_id", std::to_string(orderId));
    auto intent = postForm(api("cards/payment-intent/"), form);
    EXPECT_EQ(intent.status, 200) << intent.raw;
    // The names in the reply mislead: "payment_intent_id" carries the client secret, and
    // "intent_id" the "pi_..." id. The pair keeps them in that order, and confirm relies on it.
    return {intent.json.value("payment_intent_id", ""), intent.json.value("intent_id", "")};
  }

  // Goes straight to the payment service with the app's key, so the ordering service can learn of
  // the payment only by being told.
  Json confirm(const std::pair<std::string, std::string>& intent) {
    return plain(payments->Post("/payments/v1/payment_intents/" + intent.second + "/confirm", appKey(),
                                httplib::Params{{"client_secret", intent.first}}));
  }

  // Searches the signed-in diner's order history. An order that is not listed gives "", which
  // matches neither "P" nor "NP", so a lost order cannot pass for an unpaid one.
  std::string paymentStatusOf(std::int64_t orderId) {
    auto history = get(api("orders/"));
    const auto& list = history.json.is_object() && history.json.contains("data") ? history.json["data"] : history.json;
    if (list.is_array())
      for (const auto& order : list)
        if (order.value("id", std::int64_t{0}) == orderId) return order.value("payment_status", "");
    return "";
  }

  // Declared before the service that writes into it, so the service object is destroyed first.
  TempFolder outsideData;
  std::unique_ptr<Service> outside;
  std::unique_ptr<httplib::Client> payments;
  // Set by each saveCard call and read by placeCardOrder; 0 until a card is saved.
  std::int64_t cardId = 0;
};

TEST_F(OutsideServicesTest, ACardOrderIsPaidAtThePaymentServiceAndToldBack) {
  ASSERT_EQ(signIn().status, 200);
  auto method = saveCard();
  // Nothing in the test names a customer to the payment service, so the "1" found there was put on
  // the method when the ordering service saved the card.
  EXPECT_EQ(plain(payments->Get("/payments/v1/payment_methods/" + method, secretKey())).value("customer", ""), "1")
      << "saving it claimed it for the diner there";
  auto orderId = placeCardOrder();
  auto intent = intentFor(method, "26.50", orderId);

  auto made = plain(payments->Get("/payments/v1/payment_intents/" + intent.second, secretKey()));
  // The form's 26.50 is in pounds, while the intent counts in pence: 26.50 x 100 = 2650.
  EXPECT_EQ(made.value("amount", 0), 2650) << made.dump();
  EXPECT_EQ(made["metadata"].value("order_id", ""), std::to_string(orderId));
  // The same confirmation sent to the ordering service finds no such route, which shows that the
  // payment routes are off once another address is set.
  EXPECT_EQ(toReply(client->Post("/payments/v1/payment_intents/" + intent.second + "/confirm", appKey(),
                                 httplib::Params{{"client_secret", intent.first}}))
                .status,
            404)
      << "the ordering service stands in for no payment service";
  // Making the intent does not pay the order; it stays "NP" until the confirmation below.
  EXPECT_EQ(paymentStatusOf(orderId), "NP");

  EXPECT_EQ(confirm(intent).value("status", ""), "succeeded");
  // Read without waiting or polling, so this holds only if the news reached the ordering service
  // before confirm returned.
  EXPECT_EQ(paymentStatusOf(orderId), "P") << "told before the confirmation was answered";
}

TEST_F(OutsideServicesTest, PayingAgainGivesUpTheEarlierIntentThere) {
  ASSERT_EQ(signIn().status, 200);
  auto method = saveCard();
  auto orderId = placeCardOrder();
  auto first = intentFor(method, "26.50", orderId);
  // A second intent for the same order, with another card. It is the method passed in that counts
  // here, not the card the order was placed with.
  auto again = intentFor(saveCard("5555555555554444"), "26.50", orderId);
  EXPECT_NE(again.second, first.second);
  // The earlier intent must be dead before the new one is paid; if both could be confirmed, the
  // diner would pay twice for one order.
  EXPECT_EQ(confirm(first)["error"].value("code", ""), "payment_intent_unexpected_state")
      << "the first card pays no more";
  EXPECT_EQ(confirm(again).value("status", ""), "succeeded");
  EXPECT_EQ(paymentStatusOf(orderId), "P");
}

TEST_F(OutsideServicesTest, AWalletPayOrderIsPaidThereWithTheWalletsMethod) {
  ASSERT_EQ(signIn().status, 200);
  // No card_id is sent and saveCard is not called, because a wallet order has no saved card.
  auto placed = postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                         {"order_type", "pickup"},
                                                         {"carts", R"([{"menu_id":6,"quantity":2}])"},
                                                         {"payment_method", "Apple Pay"},
                                                         {"order_grand_total", "26.50"},
                                                         {"charity_amount", "0.0"}});
  ASSERT_EQ(placed.status, 200) << placed.raw;
  auto orderId = placed.json.value("id", std::int64_t{0});
  // This intent is made without a payment method, so the confirmation below has to bring one
  // along.
  auto intent = postForm(api("cards/apple-payment-intent/"),
                         httplib::Params{{"amount", "26.50"}, {"order_id", std::to_string(orderId)}});
  ASSERT_EQ(intent.status, 200) << intent.raw;
  // The wallet's method is made at the payment service when the diner authorises the payment.
  auto method = plain(payments->Post("/payments/v1/payment_methods", appKey(),
                                     httplib::Params{{"type", "wallet"}, {"wallet[token]", "tok"}}))
                    .value("id", "");
  // Written out instead of using confirm, which sends no payment_method.
  auto paid = plain(payments->Post(
      "/payments/v1/payment_intents/" + intent.json.value("intent_id", "") + "/confirm", appKey(),
      httplib::Params{{"client_secret", intent.json.value("payment_intent_id", "")}, {"payment_method", method}}));
  EXPECT_EQ(paid.value("status", ""), "succeeded") << paid.dump();
  EXPECT_EQ(paymentStatusOf(orderId), "P");
}

TEST_F(OutsideServicesTest, NewsOfAnIntentIsReadBackBeforeItCounts) {
  ASSERT_EQ(signIn().status, 200);
  auto method = saveCard();
  auto orderId = placeCardOrder();
  auto intent = intentFor(method, "26.50", orderId);
  // A message is only a hint to look. The first row claims success for a real but unpaid intent:
  // it is taken with 200, yet the order stays unpaid because the payment service says otherwise.
  // An unknown intent cannot be read back and gives 503, and a body without a usable intent id
  // gives 400.
  struct Case {
    const char* name;
    std::string body;
    int status;
  } cases[] = {
      {"an intent not paid yet",
       R"({"type":"payment_intent.succeeded","data":{"object":{"id":")" + intent.second + "\"}}}", 200},
      {"an intent nobody made", R"({"type":"payment_intent.succeeded","data":{"object":{"id":"pi_1"}}})", 503},
      {"no intent named", R"({"type":"payment_intent.succeeded"})", 400},
      {"no JSON", "paid!", 400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toReply(client->Post("/payment-events", c.body, "application/json")).status, c.status) << c.name;
  // One check after all the rows, so none of the four messages may have marked the order as paid.
  EXPECT_EQ(paymentStatusOf(orderId), "NP");
}

TEST_F(OutsideServicesTest, OnlyTheOrderingServiceMakesAndReadsIntentsThere) {
  // Each key is tried on two routes, making an intent and signing up for events, and must get the
  // same answer from both. The app's key is refused like a wrong one, since an app carries it on
  // every phone.
  struct Case {
    const char* name;
    httplib::Headers key;
    int status;
  } cases[] = {
      {"no key", {}, 401},
      {"the app's key", appKey(), 401},
      {"another secret", withKey("sk_test_guess"), 401},
      {"the secret key", secretKey(), 200},
  };
  for (const auto& c : cases) {
    auto made = payments->Post("/payments/v1/payment_intents", c.key,
                               httplib::Params{{"amount", "500"},
                                               {"currency", "gbp"},
                                               {"metadata[customer_id]", "1"},
                                               {"metadata[order_id]", "0"},
                                               {"metadata[kind]", "card"}});
    // A request that got no answer counts as status 0, which matches no row and so fails with the
    // row's name.
    EXPECT_EQ(made ? made->status : 0, c.status) << c.name;
    auto event =
        payments->Post("/payments/v1/webhook_endpoints", c.key, httplib::Params{{"url", "http://127.0.0.1:1/x"}});
    EXPECT_EQ(event ? event->status : 0, c.status) << c.name;
  }
  // Sent with the right key, so the 400 is about the address and not about who is asking.
  auto elsewhere = payments->Post("/payments/v1/webhook_endpoints", secretKey(),
                                  httplib::Params{{"url", "http://198.51.100.7/events"}});
  EXPECT_EQ(elsewhere ? elsewhere->status : 0, 400) << "news goes to this machine only";
}

TEST_F(OutsideServicesTest, AnotherDinersCardIsNotSavedAndATopUpIsCreditedOnce) {
  // The second diner saves a card first, which claims it; the next sign-in then switches to the
  // first diner.
  ASSERT_EQ(signIn("unverified@yumbora.test", "demo-diner-2").status, 200);
  auto theirs = saveCard();
  ASSERT_EQ(signIn().status, 200);
  // The claimed card is answered with 404, as if it did not exist, so the reply does not tell that
  // another diner has it.
  EXPECT_EQ(postForm(api("cards/"), httplib::Params{{"stripe_token_id", theirs}}).status, 404);

  auto mine = saveCard();
  // No order id is given, so this payment is for topping up the wallet.
  auto intent = intentFor(mine, "12.00");
  EXPECT_EQ(confirm(intent).value("status", ""), "succeeded");
  // The form claims 99, but the credit must be the 12.00 that was paid, so the amount comes from
  // the intent and not from the app.
  httplib::Params credit{{"transaction_type", "Credited"}, {"payment_intent_id", intent.second}, {"amount", "99"}};
  auto credited = postForm(api("wallet-history/"), credit);
  ASSERT_EQ(credited.status, 200) << credited.raw;
  EXPECT_EQ(credited.json.value("amount", 0.0), 12.0);
  // The very same form again: the intent has been used up, and a second credit would give the
  // diner money never paid.
  EXPECT_EQ(postForm(api("wallet-history/"), credit).status, 422);
}

TEST_F(OutsideServicesTest, StatusPushesGoThroughThePushChannel) {
  // The device registers at the outside channel, and its token reaches the ordering service only
  // through the sign-in below.
  auto device = plain(payments->Post("/push/v1/register", R"({"installation_id":"phone"})", "application/json"))
                    .value("token", "");
  ASSERT_FALSE(device.empty());
  auto signedIn = signIn("diner@yumbora.test", "demo-diner-1", device);
  ASSERT_EQ(signedIn.status, 200);
  ASSERT_EQ(
      toReply(client->Post("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Delivered"}}))
          .status,
      200);
  // The poll waits at the channel until the push arrives.
  payments->set_read_timeout(30, 0);
  // The poll may be held for 25 seconds, less than the client's read timeout of 30, so a slow push
  // ends in an answer and not in a broken connection. With after=0 the first push is included.
  auto polled = plain(payments->Get("/push/v1/poll?token=" + device + "&after=0&wait=25"));
  ASSERT_EQ(polled["pushes"].size(), 1u) << polled.dump();
  auto data = Json::parse(polled["pushes"][0]["payload"].value("data", ""), nullptr, false);
  EXPECT_EQ(data.value("order_id", ""), "5046") << polled.dump();
  // The token was used for a push, yet the ordering service's own channel knows no device.
  EXPECT_TRUE(service->neighbours().pushes.tokens().empty()) << "the ordering service keeps no channel of its own";

  // Registering and polling above needed no key, but sending does: otherwise whoever knows a token
  // could push to that phone.
  auto unkeyed = payments->Post("/push/v1/send", R"({"token":")" + device + R"(","payload":{}})", "application/json");
  EXPECT_EQ(unkeyed ? unkeyed->status : 0, 401);
}

// A card order paid there and then turned down is refunded there, once.
TEST_F(OutsideServicesTest, ATurnedDownOrdersPaymentIsRefundedThere) {
  auto device = plain(payments->Post("/push/v1/register", R"({"installation_id":"phone"})", "application/json"))
                    .value("token", "");
  ASSERT_FALSE(device.empty());
  ASSERT_EQ(signIn("diner@yumbora.test", "demo-diner-1", device).status, 200);
  // The order has to be truly paid before it is turned down, or there would be nothing to refund.
  auto method = saveCard();
  auto orderId = placeCardOrder();
  auto intent = intentFor(method, "26.50", orderId);
  ASSERT_EQ(confirm(intent).value("status", ""), "succeeded");
  ASSERT_EQ(postForm("/test-mode/order-status",
                     httplib::Params{{"order_id", std::to_string(orderId)}, {"status", "Rejected"}})
                .status,
            200);
  // The order's push goes out after its refund, in the order they were written.
  payments->set_read_timeout(30, 0);
  // Waiting for the push is how the test knows that the refund has been made, as the push leaves
  // after it. Asking for the refund state earlier could come too soon.
  auto polled = plain(payments->Get("/push/v1/poll?token=" + device + "&after=0&wait=25"));
  ASSERT_FALSE(polled["pushes"].empty()) << polled.dump();
  // Asks for the refund a second time. The refusal as already refunded proves both that the first
  // one took place and that it cannot be repeated.
  auto again = payments->Post("/payments/v1/refunds", secretKey(), httplib::Params{{"payment_intent", intent.second}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 400) << again->body;
  EXPECT_EQ(plain(again)["error"].value("code", ""), "charge_already_refunded") << again->body;
}

}  // namespace outside_services_tests
}  // namespace standin::testing
