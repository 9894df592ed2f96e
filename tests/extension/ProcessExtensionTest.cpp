/*
 * Runs the service extension against real plug-in libraries and checks what the push looks like
 * afterwards. The fixture builds a push whose image address points at a local image server, and
 * options that name the process, the plug-in, two deadlines and an attachments folder inside a
 * temporary one. Two tests call the extension directly through `run`; the other two hand it to a
 * UserNotificationCenter and turn the main run loop until the presentation observer fires. The
 * last test also counts files, which ties the folder's contents to the list of delivered
 * notifications.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/foundation/RunLoop.h"
#include "platform/notifications/ProcessServiceExtension.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/extension/ImageServer.h"
#include "tests/extension/TestPictures.h"

namespace lumipush::testing {
namespace process_extension_test {

namespace fs = std::filesystem;
using platform::foundation::Json;
using platform::notifications::NotificationContent;
using platform::notifications::NotificationRequest;
using platform::notifications::ProcessServiceExtension;

class ProcessExtensionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tests that go through the centre call `runUntil` on the main loop from this thread, so
    // the loop is bound to it first.
    platform::foundation::RunLoop::main().bindToCurrentThread();
    // The random suffix keeps test runs going on at the same time from sharing, or deleting, one
    // folder.
    folder = fs::temp_directory_path() / ("lumipush-process-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    server.serve("/picture.png", {200, "image/png", pngPicture(24, 24)});
  }
  void TearDown() override {
    // With an error code, `remove_all` reports a failed removal here instead of throwing out of
    // TearDown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  ProcessServiceExtension::Options options(const fs::path& plugin) const {
    ProcessServiceExtension::Options chosen;
    chosen.processPath = ProcessServiceExtension::builtProcessPath();
    chosen.pluginPath = plugin;
    chosen.attachmentsDir = folder / "attachments";
    // The plug-in's deadline is the shorter of the two, so it runs out first unless a test changes
    // the pair.
    chosen.pluginDeadline = std::chrono::seconds(5);
    chosen.processDeadline = std::chrono::seconds(8);
    chosen.testOrigin = server.origin();
    return chosen;
  }
  // The identifier is fixed, so a test that needs several notifications at once must overwrite it
  // on the result.
  NotificationRequest push(const std::string& image) const {
    return {"push-1",
            NotificationContent::fromPushPayload(
                Json{{"aps", {{"alert", {{"title", "Order update"}, {"body", "On its way."}}}, {"mutable-content", 1}}},
                     {"fcm_options", {{"image", image}}}})};
  }
  // Reads `delivered` straight after the call without turning a run loop, so the callers' count of
  // one holds only if the content is handed over before `didReceiveNotificationRequest` returns. A
  // second delivery within the call would show as a size of two.
  std::vector<NotificationContent> run(ProcessServiceExtension::Options chosen, const NotificationRequest& request) {
    ProcessServiceExtension extension(std::move(chosen));
    std::vector<NotificationContent> delivered;
    extension.didReceiveNotificationRequest(request, [&](NotificationContent shown) { delivered.push_back(shown); });
    return delivered;
  }

  fs::path folder;
  ImageServer server;
};

TEST_F(ProcessExtensionTest, ThePluginAttachesThePictureInItsOwnProcess) {
  auto request = push(server.url("/picture.png"));
  auto delivered = run(options(ProcessServiceExtension::builtPluginPath()), request);
  ASSERT_EQ(delivered.size(), 1u);
  ASSERT_EQ(delivered[0].attachments.size(), 1u);
  const auto& attachment = delivered[0].attachments[0];
  EXPECT_EQ(attachment.typeHint, "public.png");
  // The closing slash matters: without it a sibling folder whose name merely begins with
  // "attachments" would match too.
  EXPECT_TRUE(attachment.fileURL.starts_with("file://" + (folder / "attachments").string() + "/"));
  EXPECT_EQ(delivered[0].title, "Order update");
  EXPECT_EQ(delivered[0].userInfo, request.content.userInfo);
}

// In all four cases the push must still be delivered exactly once, with its own title and no
// attachment.
TEST_F(ProcessExtensionTest, APluginThatCrashesHangsOrLiesLeavesThePushAsItCame) {
  struct Case {
    std::string name;
    fs::path plugin;
  };
  for (const auto& c : {Case{"crashing", LUMIPUSH_CRASHING_PLUGIN}, Case{"hanging", LUMIPUSH_HANGING_PLUGIN},
                        Case{"stray file", LUMIPUSH_STRAY_FILE_PLUGIN}, Case{"missing", folder / "none.so"}}) {
    auto chosen = options(c.plugin);
    // Short deadlines keep the hanging case quick. HangingPlugin also pauses forever in its expiry
    // call, so being told that time is up does not make it return; the process deadline of 300 ms
    // lies behind the plug-in's 100 ms.
    chosen.pluginDeadline = std::chrono::milliseconds(100);
    chosen.processDeadline = std::chrono::milliseconds(300);
    auto request = push(server.url("/picture.png"));
    auto delivered = run(chosen, request);
    ASSERT_EQ(delivered.size(), 1u) << c.name;
    EXPECT_TRUE(delivered[0].attachments.empty()) << c.name;
    // StrayFilePlugin answers with the title "changed", so this shows that its whole answer was
    // dropped and not just the attachment.
    EXPECT_EQ(delivered[0].title, "Order update") << c.name;
  }
}

TEST_F(ProcessExtensionTest, ThroughTheNotificationCentreAHangingPluginStillLetsThePushShow) {
  platform::notifications::UserNotificationCenter center;
  auto chosen = options(LUMIPUSH_HANGING_PLUGIN);
  // Only the process deadline is cut, so here it runs out long before the plug-in's 5 seconds. The
  // 10 seconds allowed below are just an upper bound for the wait.
  chosen.processDeadline = std::chrono::milliseconds(300);
  center.extensionHost().setExtension(std::make_shared<ProcessServiceExtension>(chosen));
  std::vector<platform::notifications::Notification> shown;
  center.setPresentationObserver(
      [&](const platform::notifications::Notification& notification, unsigned) { shown.push_back(notification); });
  center.receive(push(server.url("/picture.png")));
  ASSERT_TRUE(platform::foundation::RunLoop::main().runUntil([&] { return !shown.empty(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(shown[0].request.content.attachments.empty());
  EXPECT_EQ(shown[0].request.content.title, "Order update");
}

// Shows every push that arrives in front as a banner, or none when `shows` is off.
struct PresentingDelegate : platform::notifications::UserNotificationCenterDelegate {
  // The test flips this between pushes; it is read at the moment the centre asks.
  bool shows = true;
  void userNotificationCenterWillPresentNotification(platform::notifications::UserNotificationCenter&,
                                                     const platform::notifications::Notification&,
                                                     std::function<void(unsigned)> completion) override {
    completion(shows ? platform::notifications::PresentationBanner : platform::notifications::PresentationNone);
  }
  void userNotificationCenterDidReceiveNotificationResponse(platform::notifications::UserNotificationCenter&,
                                                            const platform::notifications::NotificationResponse&,
                                                            std::function<void()> completion) override {
    completion();
  }
};

TEST_F(ProcessExtensionTest, OnlyThePicturesOfShownNotificationsStayInTheAttachmentsFolder) {
  using platform::notifications::UserNotificationCenter;
  UserNotificationCenter center;
  PresentingDelegate delegate;
  center.setDelegate(&delegate);
  center.extensionHost().setExtension(
      std::make_shared<ProcessServiceExtension>(options(ProcessServiceExtension::builtPluginPath())));
  const auto attachments = folder / "attachments";
  fs::create_directories(attachments);
  fs::permissions(attachments, fs::perms::owner_all, fs::perm_options::replace);
  // A file no notification refers to. The first step expects one file after one shown push; had
  // this one stayed, there would be two.
  std::ofstream(attachments / "attachment-left-from-an-earlier-run.png") << "old";
  auto files = [&] {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(attachments)) count += entry.is_regular_file() ? 1 : 0;
    return count;
  };
  // Counts decisions, not banners: the observer has to fire for a push that is not shown as well,
  // or the wait for "push-3" would time out.
  std::size_t decided = 0;
  center.setPresentationObserver([&](const platform::notifications::Notification&, unsigned) { ++decided; });
  auto receive = [&](const std::string& identifier) {
    auto request = push(server.url("/picture.png"));
    request.identifier = identifier;
    // Taken before the push is handed in, so a decision made during `receive` itself still counts
    // as new.
    const auto before = decided;
    center.receive(request);
    return platform::foundation::RunLoop::main().runUntil([&] { return decided > before; }, std::chrono::seconds(10));
  };

  // The steps build on one another and must keep their order. Opening "push-1" leaves only
  // "push-2", the hidden "push-3" adds nothing to that, and the last step clears both list and
  // folder for the burst below.
  struct Step {
    const char* name;
    std::function<void()> act;
    std::size_t delivered;
    std::size_t files;
  } steps[] = {
      {"a push shown: its picture stays, the leftover goes", [&] { ASSERT_TRUE(receive("push-1")); }, 1, 1},
      {"a second push shown", [&] { ASSERT_TRUE(receive("push-2")); }, 2, 2},
      {"the first one opened", [&] { ASSERT_TRUE(center.open("push-1")); }, 1, 1},
      {"a push not shown keeps no picture",
       [&] {
         delegate.shows = false;
         ASSERT_TRUE(receive("push-3"));
         delegate.shows = true;
       },
       1, 1},
      {"every notification removed", [&] { center.removeAllDeliveredNotifications(); }, 0, 0},
  };
  for (const auto& step : steps) {
    // A failed ASSERT inside a step leaves only that step's function, so the counts below are
    // still checked.
    step.act();
    EXPECT_EQ(center.deliveredNotifications().size(), step.delivered) << step.name;
    // Opening and removing turn no run loop here, so their files must be gone by the time those
    // calls return.
    EXPECT_EQ(files(), step.files) << step.name;
  }

  // The list of shown notifications is bounded, and with it the folder.
  for (std::size_t i = 0; i <= UserNotificationCenter::kMostDelivered; ++i)
    ASSERT_TRUE(receive("burst-" + std::to_string(i)));
  // The loop sends one push more than the bound, "burst-0" up to "burst-" and kMostDelivered, into
  // a list the last step emptied. Exactly one has to go, with its picture, which leaves "burst-1"
  // at the front.
  EXPECT_EQ(center.deliveredNotifications().size(), UserNotificationCenter::kMostDelivered);
  EXPECT_EQ(files(), UserNotificationCenter::kMostDelivered);
  EXPECT_EQ(center.deliveredNotifications().front().request.identifier, "burst-1") << "the oldest went";
}

}  // namespace process_extension_test
}  // namespace lumipush::testing
