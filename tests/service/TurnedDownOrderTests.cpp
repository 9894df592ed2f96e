// An order the restaurant turns down, or that fails, gives back what it took, once: wallet credit returns to the
// wallet with an entry that says so, a card payment is refunded and a payment not yet made can no longer be.
#include <cmath>

#include "ServiceFixture.h"
#include "config/BuildConfig.h"
#include "service/Database.h"

namespace standin::testing {
namespace turned_down_order_tests {

// Rounds instead of cutting off, because an amount held as a double may fall just short: 19.99 *
// 100 is 1998.9999999999998, which a plain cast would turn into 1998. Whole pence can then be
// compared exactly.
std::int64_t inPence(double pounds) { return static_cast<std::int64_t>(std::llround(pounds * 100)); }

struct TurnedDownOrderTest : ServiceTest {
  void SetUp() override {
    startService();
    ASSERT_EQ(signIn().status, 200);
  }

  // Two Lasagne of restaurant 1 for collection: 26.50.
  Reply place(const std::string& method) {
    // The same form goes out for each payment method, so card_id is sent with wallet and cash
    // orders as well.
    return postForm(api("orders/"), httplib::Params{{"restaurant_id", "1"},
                                                    {"order_type", "pickup"},
                                                    {"carts", R"([{"menu_id":6,"quantity":2}])"},
                                                    {"payment_method", method},
                                                    {"order_grand_total", "26.50"},
                                                    {"card_id", "8101"},
                                                    {"charity_amount", "0.0"}});
  }

  // A card intent (for an order, or with none a top-up): its client secret and "pi_..." id.
  std::pair<std::string, std::string> intentFor(const httplib::Params& form) {
    auto intent = postForm(api("cards/payment-intent/"), form);
    EXPECT_EQ(intent.status, 200) << intent.raw;
    return {intent.json.value("payment_intent_id", ""), intent.json.value("intent_id", "")};
  }

  // Authorised by the publishable key and the intent's client secret. Returns 0 when no answer
  // came at all, which matches none of the expected statuses.
  int confirm(const std::pair<std::string, std::string>& intent) {
    auto result = client->Post(
        "/payments/v1/payment_intents/" + intent.second + "/confirm",
        httplib::Headers{{"Authorization", "Bearer " + std::string(yumbora::config::paymentPublishableKey())}},
        httplib::Params{{"client_secret", intent.first}, {"payment_method", "pm_card_visa"}});
    return result ? result->status : 0;
  }

  std::int64_t balance() { return inPence(get(api("users/me")).json.value("wallet_amount", -1.0)); }

  Json walletHistory() { return get(api("wallet-history/")).json; }

  // The intent's record as the service keeps it.
  Json keptIntent(const std::string& stripeId) {
    // Opens the service's database file a second time while the service runs. No record gives a
    // null Json, on which value() throws, so a wrong id fails the test instead of passing as a
    // default.
    Database db(data.path() / "service.sqlite");
    auto found =
        db.prepare("SELECT body FROM records WHERE kind = 'payment_intent' AND json_extract(body, '$.stripe_id') = ?");
    found.bind(1, stripeId);
    return found.step() ? Json::parse(found.text(0), nullptr, false) : Json();
  }

  int setStatus(std::int64_t orderId, const std::string& status) {
    return postForm("/test-mode/order-status",
                    httplib::Params{{"order_id", std::to_string(orderId)}, {"status", status}})
        .status;
  }
};

// Each row places an order, pays it as the row says and turns it down three times, checking after
// the first and again after the last. The rows share one wallet: its 35.00 covers a single order
// of 26.50, so the second wallet order can be placed only because the first was given back.
TEST_F(TurnedDownOrderTest, WhatATurnedDownOrderTookIsGivenBackOnce) {
  // Credit enough for a wallet order: 15.00 seeded and 20.00 topped up.
  auto topUp = intentFor({{"amount", "20.00"}, {"stripe_token_id", "pm_card_visa"}});
  ASSERT_EQ(confirm(topUp), 200);
  ASSERT_EQ(postForm(api("wallet-history/"),
                     httplib::Params{{"transaction_type", "Credited"}, {"payment_intent_id", topUp.second}})
                .status,
            200);

  // none makes no intent, paid makes and confirms one, and open makes one and leaves it
  // unconfirmed.
  enum class Payment { none, paid, open };
  struct Row {
    const char* name;
    const char* method;
    Payment card;
    // The rows write it as "failed", "Failed" and "REJECTED" among others, so the service has to
    // accept it in differing case.
    const char* status;
    std::int64_t creditBack;  // pence
  };
  const Row rows[] = {
      {"wallet credit, rejected", "Wallet", Payment::none, "Rejected", 2650},
      {"wallet credit, failed", "Wallet", Payment::none, "failed", 2650},
      {"a card paid, rejected, with credit in the wallet", "Stripe", Payment::paid, "Rejected", 0},
      {"a card paid, failed", "Stripe", Payment::paid, "Failed", 0},
      {"a card payment not yet made, rejected", "Stripe", Payment::open, "REJECTED", 0},
      {"cash, failed", "cod", Payment::none, "Failed", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = balance();
    const auto entriesBefore = walletHistory().size();
    auto placed = place(row.method);
    // An ASSERT would end the whole test; continue lets the remaining rows run.
    if (placed.status != 200) {
      ADD_FAILURE() << "not placed: " << placed.raw;
      continue;
    }
    const auto orderId = placed.json["id"].get<std::int64_t>();
    const auto taken = balance();
    std::pair<std::string, std::string> intent;
    if (row.card != Payment::none) {
      intent =
          intentFor({{"amount", "26.50"}, {"order_id", std::to_string(orderId)}, {"stripe_token_id", "pm_card_visa"}});
      if (row.card == Payment::paid) EXPECT_EQ(confirm(intent), 200);
    }

    EXPECT_EQ(setStatus(orderId, row.status), 200);
    // From 35.00 a wallet order leaves 850 pence, and 850 + 2650 is 3500 again. For card and cash
    // rows nothing may be added, so a card refund put into the wallet would show here.
    EXPECT_EQ(balance(), taken + row.creditBack);
    EXPECT_EQ(balance(), before) << "the wallet holds what it held before the order";
    auto history = walletHistory();
    EXPECT_EQ(history.size(), entriesBefore + (row.creditBack ? 1 : 0));
    // The size check guards history[0], which must be the new entry: the history lists the newest
    // first.
    if (row.creditBack && history.size() > entriesBefore) {
      const auto& entry = history[0];
      EXPECT_EQ(entry.value("transaction_type", ""), "Credited");
      EXPECT_EQ(entry.value("purpose", ""), "Order refund");
      EXPECT_EQ(inPence(entry.value("amount", 0.0)), row.creditBack);
      EXPECT_EQ(entry.value("transaction_details", ""), "Order " + placed.json.value("order_number", ""));
    }
    if (row.card == Payment::paid) {
      auto kept = keptIntent(intent.second);
      // A refunded payment keeps the status "succeeded"; the refund shows in amount_refunded, in
      // pence.
      EXPECT_EQ(kept.value("status", ""), "succeeded");
      EXPECT_EQ(kept.value("amount_refunded", std::int64_t{0}), 2650) << kept.dump();
    }
    // Turning the order down closes both ways to pay: the intent already made, and a new one for
    // the same order.
    if (row.card == Payment::open) {
      EXPECT_EQ(keptIntent(intent.second).value("status", ""), "canceled");
      EXPECT_EQ(confirm(intent), 400) << "the payment is no longer taken";
      auto again = postForm(api("cards/payment-intent/"), httplib::Params{{"amount", "26.50"},
                                                                          {"order_id", std::to_string(orderId)},
                                                                          {"stripe_token_id", "pm_card_visa"}});
      EXPECT_EQ(again.status, 400) << "a turned-down order is paid no more";
    }

    // Told again, or told the other way, the order gives back nothing more.
    EXPECT_EQ(setStatus(orderId, "Failed"), 200);
    // Rejected after Failed is still the same turn-down, so balance, number of entries and
    // amount_refunded must stay as the first one left them. A second card refund added on top
    // would make 5300.
    EXPECT_EQ(setStatus(orderId, "Rejected"), 200);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(walletHistory().size(), history.size());
    if (row.card == Payment::paid) EXPECT_EQ(keptIntent(intent.second).value("amount_refunded", std::int64_t{0}), 2650);
  }
}

}  // namespace turned_down_order_tests
}  // namespace standin::testing
