/*
 * Checks how Messaging hands out registration tokens and passes on pushes, with a scripted
 * transport in place of a real push service. Token answers and delegate calls arrive through the
 * main run loop, so each test must run the loop before it looks for them, while a delivered push
 * is presented within the call. The loop is on a virtual clock for the length of each test.
 */
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/notifications/Messaging.h"
#include "platform/notifications/ScriptedPushTransport.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/platform/notifications/RecordingDelegate.h"

namespace platform::notifications {
namespace messaging_tests {

using platform::foundation::RunLoop;
using testing::RecordingDelegate;

struct TokenRecorder : MessagingDelegate {
  std::vector<std::optional<std::string>> tokens;
  void messagingDidReceiveRegistrationToken(Messaging&, std::optional<std::string> token) override {
    tokens.push_back(std::move(token));
  }
};

struct MessagingTest : ::testing::Test {
  UserNotificationCenter center;
  RecordingDelegate notifications;
  Messaging messaging;
  TokenRecorder tokens;
  ScriptedPushTransport* transport = nullptr;

  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    center.setDelegate(&notifications);
  }
  void TearDown() override {
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }
  void configure(std::optional<std::string> token = "token-1") {
    auto scripted = std::make_unique<ScriptedPushTransport>(token);
    // The pointer is taken before ownership moves to messaging, so a test can go on steering the
    // transport. It is null until configure() has been called.
    transport = scripted.get();
    messaging.configure(std::move(scripted), center);
  }
  struct TokenAnswer {
    std::optional<std::string> token;
    std::optional<NotificationError> error;
  };
  // Turns the asynchronous request into a plain return value. The callback writes to a local by
  // reference, so the loop is run until idle before returning. If no answer came, both members are
  // empty, which a test expecting a token or an error will notice.
  TokenAnswer askForToken() {
    std::optional<TokenAnswer> answer;
    messaging.token([&](std::optional<std::string> token, std::optional<NotificationError> error) {
      answer = TokenAnswer{token, error};
    });
    EXPECT_FALSE(answer) << "answered on the main queue, never inside the call";
    RunLoop::main().runUntilIdle();
    return answer.value_or(TokenAnswer{});
  }
};

TEST_F(MessagingTest, BeforeConfigurationTheTokenRequestFails) {
  auto answer = askForToken();
  EXPECT_FALSE(answer.token);
  ASSERT_TRUE(answer.error);
  EXPECT_FALSE(answer.error->localizedDescription.empty());
  // With no transport configured, a push handed in directly is dropped and raises nothing.
  messaging.deliver(Json{{"dropped", true}});
  EXPECT_TRUE(notifications.presented.empty());
}

TEST_F(MessagingTest, TheTokenReachesTheRequestAndTheDelegateAndEveryRefreshTheDelegate) {
  messaging.setDelegate(&tokens);
  configure();
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(tokens.tokens, (std::vector<std::optional<std::string>>{"token-1"}));
  auto answer = askForToken();
  EXPECT_EQ(answer.token, "token-1");
  EXPECT_FALSE(answer.error);
  EXPECT_EQ(messaging.fcmToken(), "token-1");

  transport->refreshToken("token-2");
  EXPECT_EQ(tokens.tokens.size(), 1u) << "the delegate hears on the main queue";
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(tokens.tokens.back(), "token-2");
  EXPECT_EQ(messaging.fcmToken(), "token-2");

  // A delegate that comes later hears of the token it missed.
  TokenRecorder late;
  messaging.setDelegate(&late);
  RunLoop::main().runUntilIdle();
  EXPECT_EQ(late.tokens, (std::vector<std::optional<std::string>>{"token-2"}));
}

TEST_F(MessagingTest, AFailedTokenRequestCarriesTheError) {
  configure();
  // The failure is scripted before the token is asked for, and its text must reach the caller
  // unchanged.
  transport->failTokenRequests("The push service is unreachable.");
  auto answer = askForToken();
  EXPECT_FALSE(answer.token);
  ASSERT_TRUE(answer.error);
  EXPECT_EQ(answer.error->localizedDescription, "The push service is unreachable.");
}

TEST_F(MessagingTest, ReceivedPushesGoToTheNotificationCentreAndTheDeviceTokenIsKept) {
  configure();
  // The value under "data" is a string that happens to hold JSON; it must arrive as that same
  // string, not parsed into an object.
  ASSERT_TRUE(transport->deliver(Json{{"data", R"({"order_id":12,"type":"order"})"}}));
  ASSERT_EQ(notifications.presented.size(), 1u);
  EXPECT_EQ(notifications.presented[0].request.content.userInfo["data"], R"({"order_id":12,"type":"order"})");

  RemoteNotifications::DeviceToken device{1, 2, 3};
  messaging.setAPNSToken(device);
  EXPECT_EQ(messaging.apnsToken(), device);

  // Configuring again keeps the first transport; after a reset pushes go nowhere.
  configure("other");
  // The second transport offers "other", so getting "token-1" shows that it was not adopted.
  EXPECT_EQ(askForToken().token, "token-1");
  messaging.reset();
  EXPECT_FALSE(messaging.isConfigured());
  // After a reset the request yields no token, just as before the first configuration.
  EXPECT_FALSE(askForToken().token);
}

}  // namespace messaging_tests
}  // namespace platform::notifications
