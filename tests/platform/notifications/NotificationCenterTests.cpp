/*
 * Checks how a push payload becomes notification content, and how the centre asks for permission,
 * presents, lists and opens notifications. The fixture binds the main run loop to the test's
 * thread, so work posted there runs only while a test pumps the loop with runUntil or
 * runUntilIdle. The recording delegate answers each presentation with its options, and the tests
 * compare what it recorded with what the centre lists as delivered. The last test uses the shared
 * remote notifications object instead and depends on the same pumping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/notifications/RemoteNotifications.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/platform/notifications/RecordingDelegate.h"

namespace platform::notifications {
namespace notification_center_tests {

using platform::foundation::RunLoop;
using testing::RecordingDelegate;

TEST(NotificationContent, ReadsTheAlertBadgeSoundAndMutableFlagOfAPushPayload) {
  struct Case {
    const char* payload;
    const char* title;
    const char* body;
    std::optional<std::int64_t> badge;
    const char* sound;
    bool mutableContent;
  };
  // An alert that is a plain text becomes the body and leaves the title empty. Fields of the wrong
  // type are dropped one by one instead of failing the payload: title 7 and badge "2" in the third
  // row read as no title and no badge. A missing or malformed aps gives empty content.
  const Case cases[] = {
      {R"({"aps":{"alert":{"title":"Order update","body":"On its way"},"badge":2,"sound":"default"}})", "Order update",
       "On its way", 2, "default", false},
      {R"({"aps":{"alert":"Just a text","mutable-content":1}})", "", "Just a text", std::nullopt, "", true},
      {R"({"aps":{"alert":{"title":7},"badge":"2","mutable-content":0}})", "", "", std::nullopt, "", false},
      {R"({"data":{"type":"order"}})", "", "", std::nullopt, "", false},
      {R"({"aps":"not an object"})", "", "", std::nullopt, "", false},
      {R"(["a","list"])", "", "", std::nullopt, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    auto payload = Json::parse(c.payload);
    auto content = NotificationContent::fromPushPayload(payload);
    EXPECT_EQ(content.title, c.title);
    EXPECT_EQ(content.body, c.body);
    EXPECT_EQ(content.badge, c.badge);
    EXPECT_EQ(content.sound, c.sound);
    EXPECT_EQ(content.mutableContent, c.mutableContent);
    EXPECT_EQ(content.userInfo, payload) << "the payload travels whole, whatever its shape";
  }
}

struct CenterTest : ::testing::Test {
  UserNotificationCenter center;
  RecordingDelegate delegate;
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    center.setDelegate(&delegate);
  }
  // Drains the loop while the centre and the delegate are still alive, so queued work that refers
  // to them does not run in a later test.
  void TearDown() override {
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }
};

TEST_F(CenterTest, PermissionIsGrantedOnAnotherThreadUnlessATestRefusesIt) {
  std::atomic<bool> answered{false};
  std::thread::id answeredOn;
  bool granted = false;
  center.requestAuthorization(AuthorizationBadge | AuthorizationSound | AuthorizationAlert,
                              [&](bool ok, std::optional<NotificationError> error) {
                                granted = ok && !error;
                                answeredOn = std::this_thread::get_id();
                                // The flag takes the way through the main loop, after granted and
                                // answeredOn are written, so the test's thread reads both only
                                // once they are set.
                                RunLoop::main().post([&] { answered = true; });
                              });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered.load(); }));
  EXPECT_TRUE(granted);
  EXPECT_NE(answeredOn, std::this_thread::get_id());
  EXPECT_EQ(center.isAuthorized(), true);

  auto scripted = std::make_shared<ScriptedAuthorization>();
  center.setAuthorizationBackend(scripted);
  struct Case {
    ScriptedAuthorization::Answer answer;
    bool granted;
    bool error;
  };
  // Denial and failure both leave the centre unauthorized and differ only in the error. The first
  // row also shows that a new answer replaces the permission granted above.
  for (auto c :
       {Case{ScriptedAuthorization::Answer::Deny, false, false}, Case{ScriptedAuthorization::Answer::Fail, false, true},
        Case{ScriptedAuthorization::Answer::Grant, true, false}}) {
    scripted->answer = c.answer;
    std::optional<bool> result;
    bool failed = false;
    center.requestAuthorization(7, [&](bool ok, std::optional<NotificationError> error) {
      result = ok;
      failed = error.has_value();
    });
    // Checked without pumping the loop: the scripted backend answers before requestAuthorization
    // returns.
    EXPECT_EQ(result, c.granted);
    EXPECT_EQ(failed, c.error);
    EXPECT_EQ(center.isAuthorized(), c.granted);
  }
  EXPECT_EQ(scripted->lastOptions(), 7u);

  // A held answer arrives only when the test lets it.
  scripted->holdAnswers = true;
  bool heard = false;
  center.requestAuthorization(7, [&](bool, std::optional<NotificationError>) { heard = true; });
  EXPECT_FALSE(heard);
  scripted->answerPending();
  EXPECT_TRUE(heard);
  // The three rows and the held request make four; the very first request went to the backend used
  // before this one.
  EXPECT_EQ(scripted->requestCount(), 4);
}

TEST_F(CenterTest, APushInFrontIsShownOnlyWithTheOptionsThatShowIt) {
  std::vector<unsigned> decisions;
  center.setPresentationObserver([&](const Notification&, unsigned options) { decisions.push_back(options); });
  // A payload without aps is still presented, and the identifier returned here is the one the
  // delegate sees.
  auto first = center.receiveRemoteNotification(Json{{"data", {{"type", "order"}}}});
  ASSERT_EQ(delegate.presented.size(), 1u);
  EXPECT_EQ(delegate.presented[0].request.identifier, first);
  EXPECT_EQ(delegate.presented[0].request.content.userInfo["data"]["type"], "order");
  EXPECT_EQ(center.deliveredNotifications().size(), 1u);

  struct Case {
    unsigned options;
    bool shown;
  };
  // Badge and sound alone do not put a notification in the delivered list; list or alert does.
  for (auto c : {Case{PresentationNone, false}, Case{PresentationBadge | PresentationSound, false},
                 Case{PresentationList, true}, Case{PresentationAlert, true}}) {
    delegate.options = c.options;
    auto before = center.deliveredNotifications().size();
    center.receiveRemoteNotification(Json::object());
    EXPECT_EQ(center.deliveredNotifications().size(), before + (c.shown ? 1 : 0)) << c.options;
  }
  // The observer hears the options of hidden pushes too. The leading 19 is the delegate's default:
  // badge and sound make 3, as in the third entry, and the banner adds 16.
  EXPECT_EQ(decisions, (std::vector<unsigned>{19, 0, 3, 8, 4}));

  // Without a delegate nothing in front is shown.
  center.setDelegate(nullptr);
  // Three notifications are still listed from the pushes above, so the list is emptied to let the
  // next check speak for one push alone.
  center.removeAllDeliveredNotifications();
  center.receiveRemoteNotification(Json::object());
  EXPECT_TRUE(center.deliveredNotifications().empty());
  EXPECT_EQ(decisions.back(), 0u);
}

TEST_F(CenterTest, OpeningANotificationHandsItsPayloadToTheDelegateOnce) {
  auto older = center.receiveRemoteNotification(Json{{"n", 1}});
  center.receiveRemoteNotification(Json{{"n", 2}});
  // The newest goes first, so this opens n 2 and leaves the older one to be opened by its
  // identifier.
  EXPECT_TRUE(center.openLatest());
  ASSERT_EQ(delegate.responses.size(), 1u);
  EXPECT_EQ(delegate.responses[0].notification.request.content.userInfo["n"], 2);
  EXPECT_EQ(delegate.responses[0].actionIdentifier, kDefaultActionIdentifier);

  EXPECT_TRUE(center.open(older));
  EXPECT_FALSE(center.open(older)) << "an opened notification leaves the list";
  EXPECT_FALSE(center.openLatest());
  // The two refused attempts must not have reached the delegate, so the count stays at one
  // response per opened notification.
  EXPECT_EQ(delegate.responses.size(), 2u);

  // One the delegate never presented (tapped from outside the app) is opened from its payload.
  center.openRemoteNotification(Json{{"n", 3}});
  ASSERT_EQ(delegate.responses.size(), 3u);
  EXPECT_EQ(delegate.responses[2].notification.request.content.userInfo["n"], 3);
}

TEST_F(CenterTest, APushFromAnotherThreadReachesTheDelegateOnTheMainQueue) {
  std::thread::id presentedOn;
  delegate.onPresent = [&] { presentedOn = std::this_thread::get_id(); };
  // Joining first means the call has returned before the check below, so an empty list shows that
  // the push is queued and not merely late.
  std::thread([&] { center.receiveRemoteNotification(Json{{"from", "elsewhere"}}); }).join();
  EXPECT_TRUE(delegate.presented.empty()) << "queued until the main queue runs";
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(delegate.presented.size(), 1u);
  EXPECT_EQ(presentedOn, std::this_thread::get_id());
}

TEST(RemoteNotificationsTest, RegisteringHandsTheSameDeviceTokenOnTheMainQueue) {
  auto& remote = RemoteNotifications::shared();
  std::vector<RemoteNotifications::DeviceToken> tokens;
  remote.setDeviceTokenHandler([&](const RemoteNotifications::DeviceToken& token) { tokens.push_back(token); });
  remote.registerForRemoteNotifications();
  EXPECT_TRUE(tokens.empty());
  RunLoop::main().runUntilIdle();
  // Registering again calls the handler again, with an equal token, instead of being ignored.
  remote.registerForRemoteNotifications();
  RunLoop::main().runUntilIdle();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].size(), 32u);
  EXPECT_EQ(tokens[0], tokens[1]);
  EXPECT_TRUE(remote.isRegisteredForRemoteNotifications());
  // The handler refers to the local tokens, while the shared object lives on after this test, so
  // it has to be cleared here.
  remote.setDeviceTokenHandler(nullptr);
}

}  // namespace notification_center_tests
}  // namespace platform::notifications
