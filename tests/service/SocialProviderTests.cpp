// The sign-in providers' stand-in: identities come with signed tokens, a social sign-in is proved by its
// token alone, and in test mode the one-time codes can be read from the outbox.
#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "service/SocialProviders.h"
#include "tests/service/ServiceFixture.h"

namespace standin::testing {
namespace social_provider_tests {

// Every test starts against a service with the provider routes switched on. The two helpers play
// the two halves of a social sign-in: one asks the provider for an identity, the other hands that
// identity's id and token to the app's signup route.
class SocialProviderTest : public ServiceTest {
protected:
  void SetUp() override {
    auto o = options();
    o.socialProviders = true;
    startService(o);
  }
  // Sends the client id the build configuration holds for the provider, Apple's for "apple" and
  // Google's for any other name. A failed connection gives status 0 and a null Json; a body that
  // is not JSON gives a discarded value instead of an exception.
  Json authorize(const std::string& provider, const std::string& email, int* status = nullptr) {
    std::string clientId(provider == "apple" ? yumbora::config::appleServiceId() : yumbora::config::googleClientId());
    auto result =
        client->Post("/providers/" + provider + "/authorize",
                     Json{{"client_id", clientId}, {"email", email}, {"name", "Ada"}}.dump(), "application/json");
    if (status) *status = result ? result->status : 0;
    return result ? Json::parse(result->body, nullptr, false) : Json();
  }
  // Clears the session tokens kept from an earlier reply, so the answer rests on the id and token
  // in the form and not on a session still open.
  Reply socialSignIn(const std::string& type, const std::string& id, const std::string& idToken) {
    token.clear();
    refreshToken.clear();
    return postForm(api("users/signup/"), httplib::Params{{"social_type", type},
                                                          {"social_id", id},
                                                          {"id_token", idToken},
                                                          {"username", "ada@gmail.test"},
                                                          {"first_name", "Ada"},
                                                          {"role_id", "5"}});
  }
};

TEST_F(SocialProviderTest, AProvidersTokenProvesItsOwnIdOnly) {
  auto google = authorize("google", "ada@gmail.test");
  ASSERT_TRUE(google.is_object());
  const auto subject = google["sub"].get<std::string>();
  const auto idToken = google["id_token"].get<std::string>();
  // The address differs from the first one only in letter case, so the id must not depend on case.
  EXPECT_EQ(authorize("google", "ADA@gmail.test")["sub"], subject) << "one stable id per address";

  auto first = socialSignIn("gmail", subject, idToken);
  ASSERT_EQ(first.status, 200) << first.raw;
  const auto account = first.json["id"];
  EXPECT_EQ(socialSignIn("gmail", subject, idToken).json["id"], account) << "the same identity signs in again";

  // Each case changes one thing in the sign-in that has just passed. The forged token keeps its
  // length and swaps its last character: "a" becomes "b", anything else becomes "a", so it differs
  // whatever the signature was.
  struct Case {
    const char* name;
    std::string type;
    std::string id;
    std::string token;
  } refused[] = {
      {"no token", "gmail", subject, ""},
      {"another id", "gmail", subject + "1", idToken},
      {"forged signature", "gmail", subject,
       idToken.substr(0, idToken.size() - 1) + (idToken.back() == 'a' ? "b" : "a")},
      {"another provider", "apple", subject, idToken},
      {"garbage", "gmail", subject, "not-a-token"},
  };
  // One status and one message for all the cases, so the reply does not tell which check failed.
  for (const auto& c : refused) {
    auto reply = socialSignIn(c.type, c.id, c.token);
    EXPECT_EQ(reply.status, 422) << c.name;
    EXPECT_EQ(reply.message(), "The social sign-in could not be verified.") << c.name;
  }

  // An hour on, the token has expired.
  now += 61 * 60;
  EXPECT_EQ(socialSignIn("gmail", subject, idToken).status, 422);
}

TEST_F(SocialProviderTest, TheProviderKnowsOnlyTheAppsClientAndRefusesAnAddressItCannotRead) {
  auto result =
      client->Post("/providers/google/authorize",
                   Json{{"client_id", "someone-else"}, {"email", "ada@gmail.test"}}.dump(), "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 403);
  int status = 0;
  authorize("apple", "no address", &status);
  EXPECT_EQ(status, 400);
  result = client->Post("/providers/apple/authorize", "[[[", "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
  // A readable address on the same route passes, so the 400s above come from the input and not
  // from the route.
  authorize("apple", "grace@icloud.test", &status);
  EXPECT_EQ(status, 200);
}

TEST_F(SocialProviderTest, TheOutboxReaderListsTheCodesSentInTestModeOnly) {
  auto sent =
      postForm(api("users/forgot-password-direct"), httplib::Params{{"email", "diner@yumbora.test"}, {"role_id", "5"}});
  ASSERT_EQ(sent.status, 200);
  auto result = client->Get("/test-mode/outbox?customer_id=1&channel=email");
  ASSERT_TRUE(result);
  ASSERT_EQ(result->status, 200);
  auto json = Json::parse(result->body);
  ASSERT_EQ(json["messages"].size(), 1u);
  EXPECT_EQ(json["messages"][0]["code"], lastCode(1, "email"));
  EXPECT_EQ(client->Get("/test-mode/outbox?customer_id=two")->status, 400);

  // Only test mode is turned off while the providers stay on, so the missing outbox reader can be
  // put down to that option alone.
  auto plain = options();
  plain.testMode = false;
  plain.socialProviders = true;
  // The first service is destroyed before the second one starts, so the two never run side by
  // side.
  service.reset();
  startService(plain);
  result = client->Get("/test-mode/outbox");
  ASSERT_TRUE(result);
  EXPECT_NE(result->status, 200);
}

}  // namespace social_provider_tests
}  // namespace standin::testing
