// Saving a card at the stand-in: only from a card payment method the payment service made, never another
// diner's, keeping nothing of the card but brand, last four digits, expiry and holder.
#include <fstream>
#include <iterator>

#include "ServiceFixture.h"
#include "config/BuildConfig.h"

namespace standin::testing {
namespace saved_card_creation_tests {

// The helpers drive the service over HTTP only. Those that save cards act for whichever diner the
// fixture's token stands for, so a test changes diner by clearing the tokens and signing in or up
// again.
class SavedCardCreationTest : public ServiceTest {
protected:
  void SetUp() override {
    now = static_cast<std::int64_t>(std::time(nullptr));  // card expiry years count from today
    startService();
  }

  // A card payment method as the app's payment client makes it; its "pm_..." id.
  std::string paymentMethod(const std::string& number, const std::string& cvc = "737") {
    // The call carries the app's publishable key and no diner's session, so the new method belongs
    // to nobody until a diner saves it.
    httplib::Headers headers{{"Authorization", "Bearer " + std::string(yumbora::config::paymentPublishableKey())}};
    auto result = client->Post("/payments/v1/payment_methods", headers,
                               httplib::Params{{"type", "card"},
                                               {"card[number]", number},
                                               {"card[exp_month]", "12"},
                                               {"card[exp_year]", "2031"},
                                               {"card[cvc]", cvc}});
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. With no answer the failure is recorded and the id comes back empty.
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    return result ? Json::parse(result->body, nullptr, false).value("id", "") : "";
  }

  // Params is a multimap, so a field in `extra` is sent beside a default of the same name and does
  // not replace it.
  Reply saveCard(const std::string& methodId, httplib::Params extra = {}) {
    httplib::Params form{{"stripe_token_id", methodId}, {"customer_name", "Ada Diner"}, {"service_type", "connect"}};
    for (auto& field : extra) form.insert(field);
    return postForm(api("cards/"), form);
  }

  // Both tokens go first, so that the sign-up is not sent as the diner before. A failed ASSERT
  // leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void signInAsAnotherDiner() {
    token.clear();
    refreshToken.clear();
    auto reply = postForm(
        api("users/signup/"),
        httplib::Params{{"username", "cards@yumbora.test"}, {"password", "second-diner"}, {"first_name", "Second"}});
    ASSERT_EQ(reply.status, 200) << reply.message();
  }

  // Joins the raw bytes of the regular files directly in the data folder, whatever their names, so
  // text left in a file beside the database is found too. Subfolders are not entered.
  std::string databaseBytes() {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return all;
  }
};

TEST_F(SavedCardCreationTest, ACardIsSavedFromThePaymentServicesMethodWithOnlyItsLastFourDigits) {
  ASSERT_EQ(signIn().status, 200);
  const auto method = paymentMethod("4000002500003155", "737");
  // These fields contradict the method on purpose: Mastercard against Visa, 1/2099 against
  // 12/2031. The reply below must show the method's values.
  auto saved = saveCard(method, {{"card_number", "4000002500003155"},
                                 {"card_brand", "Mastercard"},
                                 {"exp_month", "1"},
                                 {"exp_year", "2099"},
                                 {"customer_id", "0"}});
  ASSERT_EQ(saved.status, 200) << saved.message();
  EXPECT_EQ(saved.json["card_number"], "**** **** **** 3155");
  EXPECT_EQ(saved.json["card_brand"], "Visa") << "the brand the payment service knows, not the form's";
  EXPECT_EQ(saved.json["exp_month"], 12);
  EXPECT_EQ(saved.json["exp_year"], 2031);
  EXPECT_EQ(saved.json["customer_name"], "Ada Diner");
  EXPECT_EQ(saved.json["stripe_token_id"], method);
  EXPECT_FALSE(saved.json.contains("customer_id"));

  auto cards = get(api("cards/"));
  // Six cards were there before, and the new one is listed last.
  ASSERT_EQ(cards.json.size(), 7u);
  EXPECT_EQ(cards.json.back()["id"], saved.json["id"]);
  EXPECT_EQ(saveCard(method).json["id"], saved.json["id"]) << "saving the same method again keeps one card";
  EXPECT_EQ(get(api("cards/")).json.size(), 7u);

  auto intent =
      postForm(api("cards/payment-intent/"), httplib::Params{{"amount", "12.50"}, {"stripe_token_id", method}});
  EXPECT_EQ(intent.status, 200) << "the saved card pays: " << intent.message();

  // The service stops before its files are read, so they are not read while it is still writing.
  service->stop();
  const auto stored = databaseBytes();
  EXPECT_EQ(stored.find("4000002500003155"), std::string::npos) << "no card number in the service's data";
  // The quotes matter: three bare digits could turn up by chance inside an id or a time.
  EXPECT_EQ(stored.find("\"737\""), std::string::npos) << "no CVC in the service's data";
  EXPECT_EQ(stored.find("cvc"), std::string::npos);
}

TEST_F(SavedCardCreationTest, OnlyTheCallersOwnCardPaymentMethodsAreSaved) {
  ASSERT_EQ(signIn().status, 200);
  const auto claimed = paymentMethod("4242424242424242");
  ASSERT_EQ(saveCard(claimed).status, 200);
  const auto unclaimed = paymentMethod("5555555555554444");
  // Taken while the demo diner is signed in, for the second diner to try to delete further down.
  auto demoCard = get(api("cards/")).json[0]["id"].get<std::int64_t>();

  struct Case {
    const char* name;
    std::string method;
    int status;
  } cases[] = {
      {"a method another diner saved", claimed, 404},
      {"a seeded method of the demo diner", "pm_card_visa", 404},
      {"a method the payment service never made", "pm_999999999", 404},
      {"no method", "", 404},
      {"an unclaimed method", unclaimed, 200},
  };
  ASSERT_NO_FATAL_FAILURE(signInAsAnotherDiner());
  // The last case really saves the unclaimed method, and the checks after the loop rely on that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saveCard(c.method).status, c.status);
  }
  // The second diner already owns this method, so only the customer_id can cause the refusal.
  EXPECT_EQ(saveCard(unclaimed, {{"customer_id", "1"}}).status, 403) << "a form naming another diner";
  auto mine = get(api("cards/"));
  ASSERT_EQ(mine.json.size(), 1u) << "only the unclaimed method became the second diner's card";
  // The answer is 404, the same as for a card that does not exist.
  EXPECT_EQ(toReply(client->Delete(api("cards/" + std::to_string(demoCard)), sessionHeaders())).status, 404)
      << "another diner's card";

  token.clear();
  refreshToken.clear();
  ASSERT_EQ(signIn().status, 200);
  EXPECT_EQ(saveCard(unclaimed).status, 404) << "the second diner's method is theirs now";
  // Six cards plus `claimed`: the refused delete removed nothing and the refused save added
  // nothing.
  EXPECT_EQ(get(api("cards/")).json.size(), 7u);
}

TEST_F(SavedCardCreationTest, AWalletPaymentMethodIsNoCardToSave) {
  ASSERT_EQ(signIn().status, 200);
  httplib::Headers headers{{"Authorization", "Bearer " + std::string(yumbora::config::paymentPublishableKey())}};
  auto wallet = client->Post("/payments/v1/payment_methods", headers,
                             httplib::Params{{"type", "wallet"}, {"wallet[token]", "tok"}});
  ASSERT_TRUE(wallet && wallet->status == 200);
  EXPECT_EQ(saveCard(Json::parse(wallet->body).value("id", "")).status, 404);
  // Making a payment method needs no session, so with the tokens gone the save alone is refused,
  // with 401 and not 404.
  token.clear();
  refreshToken.clear();
  EXPECT_EQ(saveCard(paymentMethod("4242424242424242")).status, 401) << "no session, no card";
}

}  // namespace saved_card_creation_tests
}  // namespace standin::testing
