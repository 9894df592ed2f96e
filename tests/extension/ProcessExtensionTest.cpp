#include <gtest/gtest.h>

#include <filesystem>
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
    platform::foundation::RunLoop::main().bindToCurrentThread();
    folder = fs::temp_directory_path() / ("lumipush-process-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    server.serve("/picture.png", {200, "image/png", pngPicture(24, 24)});
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  ProcessServiceExtension::Options options(const fs::path& plugin) const {
    ProcessServiceExtension::Options chosen;
    chosen.processPath = ProcessServiceExtension::builtProcessPath();
    chosen.pluginPath = plugin;
    chosen.attachmentsDir = folder / "attachments";
    chosen.pluginDeadline = std::chrono::seconds(5);
    chosen.processDeadline = std::chrono::seconds(8);
    chosen.testOrigin = server.origin();
    return chosen;
  }
  NotificationRequest push(const std::string& image) const {
    return {"push-1",
            NotificationContent::fromPushPayload(
                Json{{"aps", {{"alert", {{"title", "Order update"}, {"body", "On its way."}}}, {"mutable-content", 1}}},
                     {"fcm_options", {{"image", image}}}})};
  }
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
  EXPECT_TRUE(attachment.fileURL.starts_with("file://" + (folder / "attachments").string() + "/"));
  EXPECT_EQ(delivered[0].title, "Order update");
  EXPECT_EQ(delivered[0].userInfo, request.content.userInfo);
}

TEST_F(ProcessExtensionTest, APluginThatCrashesHangsOrLiesLeavesThePushAsItCame) {
  struct Case {
    std::string name;
    fs::path plugin;
  };
  for (const auto& c : {Case{"crashing", LUMIPUSH_CRASHING_PLUGIN}, Case{"hanging", LUMIPUSH_HANGING_PLUGIN},
                        Case{"stray file", LUMIPUSH_STRAY_FILE_PLUGIN}, Case{"missing", folder / "none.so"}}) {
    auto chosen = options(c.plugin);
    chosen.pluginDeadline = std::chrono::milliseconds(100);
    chosen.processDeadline = std::chrono::milliseconds(300);
    auto request = push(server.url("/picture.png"));
    auto delivered = run(chosen, request);
    ASSERT_EQ(delivered.size(), 1u) << c.name;
    EXPECT_TRUE(delivered[0].attachments.empty()) << c.name;
    EXPECT_EQ(delivered[0].title, "Order update") << c.name;
  }
}

TEST_F(ProcessExtensionTest, ThroughTheNotificationCentreAHangingPluginStillLetsThePushShow) {
  platform::notifications::UserNotificationCenter center;
  auto chosen = options(LUMIPUSH_HANGING_PLUGIN);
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

}  // namespace process_extension_test
}  // namespace lumipush::testing
