/*
 * Checks what happens to the stored session when the service's answer means it has ended. The
 * fixture counts the profile notification, and signIn() puts the defaults, the tokens, the cart
 * flag and the icon badge into a signed-in state that sessionExpired() is then expected to undo.
 * Whether anything changes hangs on the answer being an object with a text message. The last test
 * covers reportFailureMessage(), which draws on the same message but hands it to a completion.
 */
#include <gtest/gtest.h>

#include "network/NotificationNames.h"
#include "network/SessionExpiry.h"
#include "network/SessionHooks.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {
namespace session_expiry_tests {

using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;

class SessionExpiryTest : public NetworkTest {
protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // Each posting of this name adds one to notices_, which lets the tests tell one sign-out from
    // two or none.
    observation_ = NotificationCenter::defaultCenter().observe(std::string(NotificationName::fetchUserProfileData),
                                                               [this](const auto&) { ++notices_; });
  }

  // Fills what expiry must clear as well as the cart and address it must keep, so that both halves
  // can be checked.
  void signIn() {
    auto& defaults = UserDefaults::standard();
    defaults.set(StoredKey::isLogin, true);
    defaults.set(StoredKey::isSocialLogin, true);
    defaults.set(StoredKey::customerId, 12);
    defaults.set(StoredKey::userData, Json{{"id", 12}, {"email", "a@b.test"}});
    defaults.set(StoredKey::previousCart, Json::array({{{"id", 1}}}));
    defaults.set(StoredKey::selectedAddress, Json{{"postcode", "AB1 2CD"}});
    SessionTokens::setToken("t");
    SessionTokens::setRefreshToken("r");
    isServerCartFetched = true;
    SessionHooks::setApplicationIconBadgeNumber(4);
  }

  bool signedIn() const { return UserDefaults::standard().boolean(StoredKey::isLogin) == true; }

  platform::foundation::NotificationObservation observation_;
  int notices_ = 0;
};

TEST_F(SessionExpiryTest, AnswerWithTextMessageSignsOut) {
  signIn();
  // The wording of the message plays no part: the repeat test below uses "a" and "b" with the same
  // effect.
  sessionExpired(Json{{"message", "Unauthenticated"}});
  auto& defaults = UserDefaults::standard();
  EXPECT_EQ(defaults.boolean(StoredKey::isLogin), false);
  EXPECT_EQ(defaults.boolean(StoredKey::isSocialLogin), false);
  // The login flags must read false, but the id and the user record must be gone from the store.
  EXPECT_FALSE(defaults.value(StoredKey::customerId));
  EXPECT_FALSE(defaults.value(StoredKey::userData));
  EXPECT_FALSE(SessionTokens::token());
  EXPECT_FALSE(SessionTokens::refreshToken());
  EXPECT_FALSE(isServerCartFetched);
  EXPECT_EQ(SessionHooks::applicationIconBadgeNumber(), 0);
  EXPECT_EQ(notices_, 1);
  // The basket and the chosen address stay.
  EXPECT_TRUE(defaults.value(StoredKey::previousCart));
  EXPECT_TRUE(defaults.value(StoredKey::selectedAddress));
}

TEST_F(SessionExpiryTest, AnswerWithoutTextMessageChangesNothing) {
  // None of these has text under "message": a number, a missing key, an array holding the word, a
  // null and a bare string.
  const Json cases[] = {Json{{"message", 401}}, Json{{"error", "x"}}, Json::array({"message"}),
                        Json{{"message", nullptr}}, Json("message")};
  for (const auto& answer : cases) {
    // Signing in again on each round keeps a failed case from spoiling the next one.
    signIn();
    sessionExpired(answer);
    EXPECT_TRUE(signedIn()) << answer.dump();
    EXPECT_EQ(SessionTokens::token(), "t") << answer.dump();
    EXPECT_TRUE(isServerCartFetched) << answer.dump();
    EXPECT_EQ(SessionHooks::applicationIconBadgeNumber(), 4) << answer.dump();
  }
  EXPECT_EQ(notices_, 0);
}

TEST_F(SessionExpiryTest, RunsAgainWhenAlreadySignedOut) {
  // There is no signIn() first, so even the first call starts signed out. Each call must still
  // post its notice, giving two.
  sessionExpired(Json{{"message", "a"}});
  sessionExpired(Json{{"message", "b"}});
  EXPECT_EQ(notices_, 2);
  EXPECT_EQ(UserDefaults::standard().boolean(StoredKey::isLogin), false);
}

TEST_F(SessionExpiryTest, FailureMessageReport) {
  struct Case {
    Json answer;
    std::string message;
  };
  // An empty message is still text and is passed on as it is. A null message, or an answer that is
  // not an object, gets the fixed sentence.
  const Case cases[] = {
      {Json{{"message", "Invalid code"}}, "Invalid code"},
      {Json{{"message", ""}}, ""},
      {Json{{"message", nullptr}}, "The service could not complete the request."},
      {Json::array(), "The service could not complete the request."},
  };
  for (const auto& c : cases) {
    int calls = 0;
    reportFailureMessage(c.answer, [&](std::string message, std::optional<int> record, std::optional<Json> json) {
      ++calls;
      EXPECT_EQ(message, c.message);
      EXPECT_FALSE(record);
      EXPECT_FALSE(json);
    });
    // Nothing waits between the call and this check, so the completion must run before
    // reportFailureMessage() returns.
    EXPECT_EQ(calls, 1) << c.answer.dump();
  }
}

}  // namespace session_expiry_tests
}  // namespace yumbora::testing
