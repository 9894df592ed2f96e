/*
 * Checks that secret values are replaced by a marker while the text around them stays readable.
 * The first test fixes which key names count as secret; the rest apply that choice to JSON, URL
 * queries, form bodies and headers. Keys are kept in each form, so a log still shows which secret
 * was sent.
 */
#include <gtest/gtest.h>

#include "network/LogRedaction.h"

namespace yumbora {
namespace log_redaction_tests {

using platform::foundation::Json;

// Letter case does not matter, and the tokens are caught with hyphens or underscores. "hotpot"
// contains the letters "otp" but must pass, so a plain substring search for that word would be too
// broad.
TEST(LogRedactionTest, WithheldKeys) {
  struct Case {
    const char* key;
    bool withheld;
  };
  const Case cases[] = {
      {"password", true},          {"current_password", true},
      {"new_password", true},      {"confirm_password", true},
      {"Password", true},          {"otp", true},
      {"email_otp", true},         {"x-token", true},
      {"X-Refresh-Token", true},   {"x_token", true},
      {"stripe_token_id", true},   {"stripe_customer_id", true},
      {"payment_intent_id", true}, {"client_secret", true},
      {"device_token", true},      {"email", false},
      {"customer_id", false},      {"order_id", false},
      {"hotpot", false},           {"description", false},
      {"postcode", false},         {"content-type", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isWithheldKey(c.key), c.withheld) << c.key;
}

// The secrets sit directly in an object, in an object inside it, and in an object inside an array,
// so the walk has to enter both kinds of container. The null client_secret puts a value that is
// not text under a secret key.
TEST(LogRedactionTest, SecretsAreWithheldAtAnyDepth) {
  const Json answer = {{"message", "ok"},
                       {"data",
                        {{"token", "tok-123"},
                         {"user", {{"email", "a@b.test"}, {"password", "hunter2"}}},
                         {"cards", Json::array({{{"stripe_token_id", "card_tok"}, {"card_brand", "Visa"}}})},
                         {"client_secret", nullptr}}}};
  const std::string logged = withholdSecrets(answer).dump();
  for (const char* secret : {"tok-123", "hunter2", "card_tok"}) EXPECT_EQ(logged.find(secret), std::string::npos);
  for (const char* kept : {"a@b.test", "Visa", "\"message\":\"ok\""}) EXPECT_NE(logged.find(kept), std::string::npos);
}

// Kept pairs stay percent-encoded as they came, and the fragment after the hash survives. A key is
// decoded only for the comparison: current%5Fpassword matches as current_password but is written
// back in its encoded spelling.
TEST(LogRedactionTest, QueriesAndFormBodies) {
  EXPECT_EQ(withholdSecretsInURL("http://h/p?email=a%40b&password=p%26w#top"),
            "http://h/p?email=a%40b&password=<withheld>#top");
  EXPECT_EQ(withholdSecretsInURL("http://h/p"), "http://h/p");
  EXPECT_EQ(withholdSecretsInBody("otp=1234&phone=0771&current%5Fpassword=x"),
            "otp=<withheld>&phone=0771&current%5Fpassword=<withheld>");
  EXPECT_EQ(withholdSecretsInBody("<html>not json</html>"), "<html>not json</html>");
  EXPECT_EQ(withholdSecretsInBody(R"({"x_refresh_token":"r1"})"), R"({"x_refresh_token":"<withheld>"})");
}

// Header names keep the case they were given; only the values change.
TEST(LogRedactionTest, HeaderValues) {
  const HeaderFields headers{{"X-Token", "t1"}, {"x-refresh-token", "r1"}, {"device-id", "D"}};
  const HeaderFields expected{{"X-Token", "<withheld>"}, {"x-refresh-token", "<withheld>"}, {"device-id", "D"}};
  EXPECT_EQ(withholdSecrets(headers), expected);
}

}  // namespace log_redaction_tests
}  // namespace yumbora
