#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "extension/NotificationService.h"
#include "extension/PictureCheck.h"
#include "platform/ui/render/RasterDecoder.h"
#include "tests/extension/ImageServer.h"
#include "tests/extension/TestPictures.h"
#include "tests/support/CallCost.h"

namespace lumipush::testing {
namespace lumipush_service_test {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class LumipushServiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("lumipush-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    attachments = folder / "attachments";
    server.serve("/picture.jpg", {200, "image/jpeg", jpeg});
    server.serve("/picture.png", {200, "image/png", png});
    server.serve("/other.png", {200, "image/png", otherPng});
    server.serve("/picture.gif", {200, "image/gif", gif});
    server.serve("/mistyped.jpg", {200, "image/jpeg", png});
    server.serve("/text", {200, "image/png", "This is a page of text, not a picture."});
    server.serve("/truncated.jpg", {200, "image/jpeg", jpeg.substr(0, jpeg.size() / 2)});
    server.serve("/wide.png", {200, "image/png", pngPicture(9000, 1)});
    server.serve("/oversize.png", {200, "image/png", png + std::string(10 * 1024 * 1024, '\0')});
    server.serve("/moved", {302, "text/plain", server.url("/picture.png")});
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  static Json pushContent(const Json& userInfo) {
    return Json{{"title", "Order update"},
                {"body", "Your order is on its way."},
                {"userInfo", userInfo},
                {"attachments", Json::array()},
                {"mutableContent", true}};
  }
  static Json withImage(const Json& image) { return pushContent(Json{{"fcm_options", {{"image", image}}}}); }

  ServiceSettings settings(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
    return ServiceSettings{attachments.string(), deadline, server.origin()};
  }

  // Runs one request; every delivery is recorded.
  std::vector<Json> deliver(const Json& content, ServiceSettings chosen) {
    std::vector<Json> delivered;
    NotificationService service(std::move(chosen));
    service.didReceiveNotificationRequest(Json{{"content", content}},
                                          [&](const Json& shown) { delivered.push_back(shown); });
    service.serviceExtensionTimeWillExpire();
    return delivered;
  }
  std::vector<Json> deliver(const Json& content) { return deliver(content, settings()); }

  fs::path folder, attachments;
  ImageServer server;
  std::string jpeg = jpegPicture(40, 30), png = pngPicture(32, 32), otherPng = pngPicture(16, 8, 40),
              gif = gifPicture(12, 12);
};

TEST_F(LumipushServiceTest, APictureIsAttachedWithTheTypeItsBytesAre) {
  struct Case {
    std::string path;
    std::string type;
    std::string bytes;
  };
  for (const auto& c : {Case{"/picture.jpg", "public.jpeg", jpeg}, Case{"/picture.png", "public.png", png},
                        Case{"/picture.gif", "com.compuserve.gif", gif}, Case{"/mistyped.jpg", "public.png", png}}) {
    auto content = withImage(server.url(c.path));
    content["attachments"] = Json::array({Json{{"identifier", "old"}, {"url", "file:///old.png"}, {"type", "x"}}});
    auto delivered = deliver(content);
    ASSERT_EQ(delivered.size(), 1u) << c.path;
    const auto& shown = delivered[0];
    ASSERT_EQ(shown["attachments"].size(), 1u) << c.path << ": exactly one attachment, the new one";
    const auto& attachment = shown["attachments"][0];
    EXPECT_EQ(attachment["identifier"], "attachment");
    EXPECT_EQ(attachment["type"], c.type) << c.path;
    auto url = attachment["url"].get<std::string>();
    ASSERT_TRUE(url.starts_with("file://" + attachments.string() + "/")) << url;
    EXPECT_EQ(fileText(url.substr(7)), c.bytes) << c.path;
    EXPECT_EQ(shown["title"], "Order update");
    EXPECT_EQ(shown["userInfo"], content["userInfo"]);
  }
  struct stat info;
  ASSERT_EQ(::stat(attachments.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the pictures' folder is private";
}

TEST_F(LumipushServiceTest, AnyPushWithoutAUsablePictureIsDeliveredOnceUnchanged) {
  const Json contents[] = {
      pushContent(Json::object()),
      pushContent(Json{{"fcm_options", R"({"image": "https://example.com/x.png"})"}}),
      pushContent(Json{{"fcm_options", Json::array({"image"})}}),
      withImage(5),
      withImage(""),
      withImage("not a url"),
      withImage(server.url("/missing.png")),
      withImage(server.url("/text")),
      withImage(server.url("/truncated.jpg")),
      withImage(server.url("/wide.png")),
      withImage(server.url("/oversize.png")),
      withImage(server.url("/moved")),
      withImage("file://" + (folder / "picture.png").string()),
      withImage("http://example.com/picture.png"),
      withImage("http://127.0.0.1:1/picture.png"),
      withImage("https://127.0.0.1:1/picture.png"),
      withImage("http://user:secret@127.0.0.1/picture.png"),
      withImage("http:/@127.01:" + server.origin().substr(server.origin().rfind(':') + 1) + "/picture.png"),
      withImage("http://@" + server.origin().substr(7) + "/picture.png"),
      withImage("http://:@" + server.origin().substr(7) + "/picture.png"),
      pushContent("a payload that is no object"),
  };
  std::ofstream(folder / "picture.png", std::ios::binary) << png;
  for (const auto& content : contents) {
    auto delivered = deliver(content);
    ASSERT_EQ(delivered.size(), 1u) << content.dump();
    EXPECT_EQ(delivered[0], content) << content.dump();
  }
  EXPECT_EQ(server.requests("/moved"), 1) << "the redirect is not followed";
}

TEST_F(LumipushServiceTest, WithoutPlainHttpAllowedOnlyHttpsIsRead) {
  auto chosen = settings();
  chosen.testOrigin.clear();
  auto delivered = deliver(withImage(server.url("/picture.png")), chosen);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(delivered[0]["attachments"].empty());
  EXPECT_EQ(server.requests("/picture.png"), 0);
}

TEST_F(LumipushServiceTest, ASlowPictureIsGivenUpAtTheDeadlineAndThePushGoesOnceUnchanged) {
  auto content = withImage(server.url("/slow"));
  auto delivered = deliver(content, settings(std::chrono::milliseconds(200)));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0], content);
}

TEST_F(LumipushServiceTest, TheTimeOutNoticeDuringTheDownloadDeliversOnceAndTheDownloadAddsNothing) {
  auto content = withImage(server.url("/slow"));
  std::mutex mutex;
  std::vector<Json> delivered;
  NotificationService service(settings());
  std::thread request([&] {
    service.didReceiveNotificationRequest(Json{{"content", content}}, [&](const Json& shown) {
      std::lock_guard lock(mutex);
      delivered.push_back(shown);
    });
  });
  server.waitForSlowRequest();
  service.serviceExtensionTimeWillExpire();
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0], content);
  }
  server.release();
  request.join();
  service.serviceExtensionTimeWillExpire();
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(LumipushServiceTest, TwoPushesKeepTheirOwnPictures) {
  auto first = deliver(withImage(server.url("/picture.png")));
  auto second = deliver(withImage(server.url("/other.png")));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  auto firstFile = first[0]["attachments"][0]["url"].get<std::string>().substr(7);
  auto secondFile = second[0]["attachments"][0]["url"].get<std::string>().substr(7);
  EXPECT_NE(firstFile, secondFile);
  EXPECT_EQ(fileText(firstFile), png);
  EXPECT_EQ(fileText(secondFile), otherPng);
}

TEST_F(LumipushServiceTest, AnUnsafeOrUnwritableFolderAttachesNothing) {
  auto elsewhere = folder / "elsewhere";
  fs::create_directories(elsewhere);
  ::chmod(elsewhere.c_str(), 0700);
  auto linked = folder / "linked";
  fs::create_directory_symlink(elsewhere, linked);
  auto open = folder / "open";
  fs::create_directories(open);
  ::chmod(open.c_str(), 0755);
  std::ofstream(folder / "a-file") << "x";
  for (const auto& target : {linked, open, folder / "a-file" / "attachments", fs::path("relative/folder")}) {
    auto chosen = settings();
    chosen.attachmentsDir = target.string();
    auto delivered = deliver(withImage(server.url("/picture.png")), chosen);
    ASSERT_EQ(delivered.size(), 1u) << target;
    EXPECT_TRUE(delivered[0]["attachments"].empty()) << target;
  }
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing written through the link";
}

// An animated PNG's frames count against the animation's pixels in the plug-in as in the app, which keeps them
// decoded together: two 4096 x 4096 frames are refused by both, though each frame alone is a picture's size.
TEST(LumipushPictureLimits, AnAnimatedPngCountsItsFramesAsTheAppCountsThem) {
  struct Case {
    int side;
    std::uint32_t frames;
    bool shown;
  } cases[] = {{4096, 1, true}, {2048, 2, true}, {4096, 2, false}, {2048, 300, false}};
  for (const auto& c : cases) {
    const auto png = animatedPngPicture(c.side, c.side, c.frames);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    std::optional<CheckedPicture> attached;
    const auto cost = yumbora::testing::measureCall([&] { attached = checkPicture(bytes); });
    EXPECT_EQ(attached.has_value(), c.shown) << c.side << " x " << c.side << " in " << c.frames << " frames";
    EXPECT_EQ(platform::ui::probeRaster(bytes).has_value(), c.shown) << c.side << " in " << c.frames << " frames";
    std::cout << "[ cost ] " << c.side << " x " << c.side << " in " << c.frames << " frames: " << cost.text()
              << std::endl;
  }
}

// A still picture the extension attaches is one the app then shows: both hold it to the one picture cap,
// whatever the animation cap says of frames kept together.
TEST(LumipushPictureLimits, AStillTheExtensionAttachesIsOneTheAppDecodes) {
  struct Case {
    int width, height;
    bool shown;
  } cases[] = {{2049, 4096, true}, {8193, 1, false}};
  for (const auto& c : cases) {
    const auto png = pngPicture(c.width, c.height);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    EXPECT_EQ(checkPicture(bytes).has_value(), c.shown) << c.width << "x" << c.height;
    EXPECT_EQ(platform::ui::probeRaster(bytes).has_value(), c.shown) << c.width << "x" << c.height;
  }
  auto tallest = pngPicture(2049, 4096);
  auto decoded = platform::ui::decodeRaster(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(tallest.data()), tallest.size()));
  ASSERT_TRUE(decoded) << "the app decodes the picture the extension attached";
  EXPECT_EQ(decoded->width, 2049);
  EXPECT_EQ(decoded->height, 4096);
}

}  // namespace lumipush_service_test
}  // namespace lumipush::testing
