/*
 * Checks when an image view plays an animated picture and when it stands still. A loopback server
 * hands out a small three-frame GIF, the remote loader puts it into the view, and a virtual clock
 * is advanced so that frame changes come at exact times without waiting. The view is put on screen
 * through a representable in a test host or through a window's root controller, then taken away
 * again. The clock has to be virtual and bound to the thread before a picture is loaded.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/remote/ImageViewLoading.h"
#include "platform/ui/remote/RemoteImageLoader.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/Window.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/Text.h"
#include "tests/platform/net/LoopbackServer.h"

namespace platform::ui::uikit {
namespace uikit_animated_image_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;

// Three 1 × 1 frames: red for a tenth of a second, blue for two tenths, red again for a tenth; looping.
const std::string kThreeFrameGif = std::string(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00"
    "\xff\x00\x00\x00\x00\xff"
    "\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    "\x21\xf9\x04\x00\x0a\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    "\x21\xf9\x04\x00\x14\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00"
    "\x21\xf9\x04\x00\x0a\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    "\x3b",
    6 + 7 + 6 + 19 + 3 * (8 + 15) + 1);

// Puts an image view made by the test into a SwiftUI-style tree, so the test can keep its pointer
// and ask for the current frame. The container is new on each call, but the image view inside is
// the same shared one.
struct ImageBridge : ViewRepresentable<ImageBridge> {
  explicit ImageBridge(std::shared_ptr<ImageView> v) : view(std::move(v)) {}
  std::shared_ptr<ImageView> view;
  std::shared_ptr<View> makeUIView(Context&) const {
    auto container = make<View>();
    container->addSubview(view);
    return container;
  }
  // Nothing to carry over: the tests change the image view directly.
  void updateUIView(View&, Context&) const {}
};

struct AnimatedImageView : ::testing::Test {
  nettest::LoopbackServer<> server;
  // The process id and the test's name keep the caches of tests running side by side apart.
  std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("uikit-animated-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Declared before the loader, which receives it as a raw pointer, so that it is destroyed after
  // the loader.
  std::unique_ptr<platform::net::URLSession> session = std::make_unique<platform::net::URLSession>();
  std::unique_ptr<remote::RemoteImageLoader> loader;
  std::shared_ptr<ImageView> imageView = make<ImageView>(Rect{{0, 0}, {50, 50}});

  void SetUp() override {
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
    // Clears what an earlier run with the same process id may have left, so that the GIF comes
    // from the server and not from an old cache.
    std::filesystem::remove_all(directory);
    server.server().Get("/spinner.gif", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(kThreeFrameGif, "image/gif");
    });
    server.start();
    loader = std::make_unique<remote::RemoteImageLoader>(
        std::make_shared<remote::RemoteImageCache>(directory),
        remote::RemoteImageLimits{.maximumBytes = 4096, .timeoutSeconds = 5}, session.get());
  }
  // The view and the loader go first, then the loop runs whatever they left queued, and the cache
  // directory is removed last, when that work is done.
  void TearDown() override {
    imageView.reset();
    loader.reset();
    RunLoop::main().runUntilIdle();
    std::filesystem::remove_all(directory);
  }

  // Loads the GIF into the image view and waits for it on the loop.
  void loadGif() {
    remote::setRemoteImage(*imageView, server.url("/spinner.gif"), Image::named("placeholder"), {}, loader.get());
    // Waiting for just an image is not enough, because the placeholder could satisfy that; the
    // wait ends when the animated one is there.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return imageView->image() && imageView->image()->isAnimated(); }));
  }

  // The bytes of the picture the host drew last, or null.
  static const std::vector<std::uint8_t>* drawnBytes(const TestHost& host) {
    // Overwritten on each match, so the last picture in drawing order wins. The pointer is
    // borrowed from the display list and is good for comparing right away, not for keeping across
    // a redraw.
    const std::vector<std::uint8_t>* bytes = nullptr;
    for (auto& c : host.displayList().commands)
      if (auto* i = std::get_if<draw::Image>(&c); i && i->source.kind == ImageSource::Kind::Bytes)
        bytes = i->source.bytes.get();
    return bytes;
  }
  // Needs an animated image in the view. The tests compare this pointer with the drawn one, so
  // they check that the very bytes of that frame were drawn, not merely an equal colour.
  const std::vector<std::uint8_t>* frameBytes(std::size_t frame) const {
    return (*imageView->image()->frames)[frame].source.bytes.get();
  }
};

TEST_F(AnimatedImageView, AGifPlaysItsFramesWithTheirDelaysWhileShownAndStopsWhenRemoved) {
  TestHost host(AnyView(ImageBridge(imageView)).frame(50, 50));
  loadGif();
  host.settle();
  ASSERT_EQ(imageView->image()->frames->size(), 3u);
  EXPECT_EQ(imageView->currentFrame(), 0u);
  EXPECT_TRUE(imageView->isAnimating());
  EXPECT_EQ(drawnBytes(host), frameBytes(0));

  // From the first frame at 0, the second begins at 100 ms and lasts until 300, the third until
  // 400, and then the loop starts over. The steps below therefore read 1, 1, 2, 0 and, at 500 ms,
  // 1.
  host.advance(100ms);
  EXPECT_EQ(imageView->currentFrame(), 1u);
  EXPECT_EQ(drawnBytes(host), frameBytes(1));
  // The second frame shows twice as long.
  host.advance(100ms);
  EXPECT_EQ(imageView->currentFrame(), 1u);
  host.advance(100ms);
  EXPECT_EQ(imageView->currentFrame(), 2u);
  host.advance(100ms);
  EXPECT_EQ(imageView->currentFrame(), 0u);
  EXPECT_EQ(drawnBytes(host), frameBytes(0));

  // Taken out of the window: it stays on its frame.
  host.advance(100ms);
  ASSERT_EQ(imageView->currentFrame(), 1u);
  imageView->removeFromSuperview();
  EXPECT_FALSE(imageView->isAnimating());
  // A second is two and a half loops of 400 ms, so a view still playing would have come to the
  // third frame; staying on the second cannot be a coincidence of whole loops.
  host.advance(1s);
  EXPECT_EQ(imageView->currentFrame(), 1u);
}

TEST_F(AnimatedImageView, AGifStopsWhenItsRepresentableLeavesAndPlaysOnlyWhileInAWindow) {
  // Loaded while in no window: nothing plays.
  loadGif();
  EXPECT_FALSE(imageView->isInWindow());
  EXPECT_FALSE(imageView->isAnimating());
  // Playing would have finished one loop of 400 ms and reached the second frame by now, so the
  // first frame shows that it stood still.
  RunLoop::main().runFor(500ms);
  EXPECT_EQ(imageView->currentFrame(), 0u);

  {
    TestHost host(AnyView(ImageBridge(imageView)).frame(50, 50));
    EXPECT_TRUE(imageView->isInWindow());
    host.advance(100ms);
    EXPECT_EQ(imageView->currentFrame(), 1u);
    // Replacing the host's content takes the representable, and with it the image view, out of the
    // window.
    host.show(AnyView(Text("Elsewhere")));
    EXPECT_FALSE(imageView->isInWindow());
    host.advance(1s);
    EXPECT_EQ(imageView->currentFrame(), 1u);
  }

  // A window's root controller shows it too; a new picture starts from its first frame.
  Window window;
  // The image view is added before the controller gets its window, so it is setting the root that
  // starts the playing.
  auto controller = std::make_shared<ViewController>();
  controller->view().addSubview(imageView);
  window.setRootViewController(controller);
  EXPECT_TRUE(imageView->isAnimating());
  loadGif();
  EXPECT_EQ(imageView->currentFrame(), 0u);
  RunLoop::main().runFor(100ms);
  EXPECT_EQ(imageView->currentFrame(), 1u);
  // A null root takes the controller's view out of the window, which stops the animation though
  // the image view keeps its superview.
  window.setRootViewController(nullptr);
  EXPECT_FALSE(imageView->isAnimating());
}

TEST_F(AnimatedImageView, AStillPictureAndAPlaceholderNeverSchedule) {
  TestHost host(AnyView(ImageBridge(imageView)).frame(50, 50));
  imageView->setImage(Image::named("placeholder"));
  EXPECT_FALSE(imageView->isAnimating());
  // A one-frame "animation" and a frame that asks to stay.
  imageView->setImage(Image::animated({{ImageSource{ImageSource::Kind::Asset, "a", nullptr}, 0.1}}, {1, 1}));
  EXPECT_FALSE(imageView->isAnimating());
  // A delay of 0 on the first frame means it stays, so the second frame is not reached even though
  // it has a delay of its own.
  imageView->setImage(Image::animated({{ImageSource{ImageSource::Kind::Asset, "a", nullptr}, 0},
                                       {ImageSource{ImageSource::Kind::Asset, "b", nullptr}, 0.1}},
                                      {1, 1}));
  EXPECT_FALSE(imageView->isAnimating());
  host.advance(1s);
  EXPECT_EQ(imageView->currentFrame(), 0u);
}

}  // namespace uikit_animated_image_test
}  // namespace platform::ui::uikit
