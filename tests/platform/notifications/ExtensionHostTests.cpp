/*
 * Sends remote pushes through a notification centre whose service extension is a test double, and
 * checks what content the delegate is shown and when. A push marked as mutable goes to the
 * extension, which may answer through its handler before a time limit; the recording delegate
 * keeps what was presented. The main run loop uses a virtual clock, so tests cross the limit with
 * runFor instead of waiting, and they run the loop until the extension is done before judging the
 * result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/foundation/RunLoop.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/platform/notifications/RecordingDelegate.h"

namespace platform::notifications {
namespace extension_host_tests {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;
using testing::RecordingDelegate;

// An extension that attaches a picture, answers late, never, or twice, as a test tells it.
struct PictureExtension : NotificationServiceExtension {
  // Attach answers at once with the picture; Twice adds a second answer with the unchanged
  // content, so a test can tell which one was shown. The other two stay silent on receipt, and
  // only OnlyWhenTimeRunsOut answers at expiry.
  enum class Mode { Attach, Never, Twice, OnlyWhenTimeRunsOut };
  Mode mode = Mode::Attach;
  std::mutex mutex;
  ContentHandler handler;
  NotificationContent prepared;
  std::atomic<int> received{0};
  std::atomic<int> expired{0};
  std::atomic<bool> done{false};

  void didReceiveNotificationRequest(const NotificationRequest& request, ContentHandler contentHandler) override {
    ++received;
    NotificationContent content = request.content;
    content.attachments = {{"attachment", "file:///tmp/attachment", "public.jpeg"}};
    std::lock_guard lock(mutex);
    handler = contentHandler;
    prepared = content;
    if (mode == Mode::Attach || mode == Mode::Twice) contentHandler(content);
    if (mode == Mode::Twice) contentHandler(request.content);
    // Set after any answers have been given, so a test that sees it knows that both calls of Twice
    // were made.
    done = true;
    // Wakes a test waiting on the main queue.
    RunLoop::main().post([] {});
  }
  void serviceExtensionTimeWillExpire() override {
    ++expired;
    std::lock_guard lock(mutex);
    if (mode == Mode::OnlyWhenTimeRunsOut && handler) handler(prepared);
  }
};

struct ExtensionHostTest : ::testing::Test {
  UserNotificationCenter center;
  RecordingDelegate delegate;
  std::shared_ptr<PictureExtension> extension = std::make_shared<PictureExtension>();
  void SetUp() override {
    RunLoop::main().bindToCurrentThread();
    RunLoop::main().useVirtualClock();
    center.setDelegate(&delegate);
    center.extensionHost().setExtension(extension);
  }
  void TearDown() override {
    // Work still queued runs while the fixture's members exist and the virtual clock is in force.
    // The main loop outlives the fixture, so the steady clock is put back for the tests that
    // follow.
    RunLoop::main().runUntilIdle();
    RunLoop::main().useSteadyClock();
  }
  static Json mutablePush() {
    return Json{{"aps", {{"alert", "Your order is ready"}, {"mutable-content", 1}}},
                {"fcm_options", {{"image", "http://127.0.0.1/picture.png"}}}};
  }
  bool presentedCount(std::size_t n) {
    return RunLoop::main().runUntil([&] { return delegate.presented.size() >= n; });
  }
};

TEST_F(ExtensionHostTest, OnlyAMutablePushGoesThroughTheExtension) {
  center.receiveRemoteNotification(Json{{"aps", {{"alert", "Plain"}}}});
  ASSERT_EQ(delegate.presented.size(), 1u) << "shown at once, as it came";
  EXPECT_TRUE(delegate.presented[0].request.content.attachments.empty());
  EXPECT_EQ(extension->received, 0);

  center.receiveRemoteNotification(mutablePush());
  ASSERT_TRUE(presentedCount(2));
  const auto& shown = delegate.presented[1].request.content;
  ASSERT_EQ(shown.attachments.size(), 1u);
  EXPECT_EQ(shown.attachments[0].typeHint, "public.jpeg");
  EXPECT_EQ(shown.userInfo, mutablePush());

  center.extensionHost().setExtension(nullptr);
  center.receiveRemoteNotification(mutablePush());
  ASSERT_EQ(delegate.presented.size(), 3u) << "without an extension a mutable push is shown as it came";
  EXPECT_TRUE(delegate.presented[2].request.content.attachments.empty());
}

TEST_F(ExtensionHostTest, OnlyTheFirstDeliveryOfAPushIsShown) {
  extension->mode = PictureExtension::Mode::Twice;
  center.receiveRemoteNotification(mutablePush());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return extension->done.load(); }));
  // Goes 1 s past the limit so that a second presentation or a leftover deadline would have had
  // its chance to show.
  RunLoop::main().runFor(ExtensionHost::kTimeLimit + 1s);
  EXPECT_EQ(delegate.presented.size(), 1u);
  EXPECT_EQ(delegate.presented[0].request.content.attachments.size(), 1u);
  EXPECT_EQ(extension->expired, 0) << "an answered push sets no deadline off";
}

TEST_F(ExtensionHostTest, WhenTheTimeRunsOutThePushIsShownAsPreparedOrAsItCame) {
  struct Case {
    PictureExtension::Mode mode;
    std::size_t attachments;
  };
  for (auto c : {Case{PictureExtension::Mode::Never, 0}, Case{PictureExtension::Mode::OnlyWhenTimeRunsOut, 1}}) {
    delegate.presented.clear();
    extension->mode = c.mode;
    extension->expired = 0;
    // Cleared before the next push; otherwise the runUntil below would return at once on the flag
    // left by the previous row.
    extension->done = false;
    center.receiveRemoteNotification(mutablePush());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return extension->done.load(); }));
    // Stops 1 s short of the limit, when nothing may be shown yet; the next runFor reaches the
    // limit exactly.
    RunLoop::main().runFor(ExtensionHost::kTimeLimit - 1s);
    EXPECT_TRUE(delegate.presented.empty());
    RunLoop::main().runFor(1s);
    ASSERT_TRUE(presentedCount(1));
    EXPECT_EQ(extension->expired, 1);
    EXPECT_EQ(delegate.presented[0].request.content.attachments.size(), c.attachments);
  }
}

}  // namespace extension_host_tests
}  // namespace platform::notifications
