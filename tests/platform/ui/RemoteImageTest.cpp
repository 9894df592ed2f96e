/*
 * Tests the path of a remote picture from its address to the screen: a loopback server answers,
 * the loader fetches, the bytes are decoded and cached in memory and on disk, and a view shows the
 * result in place of its placeholder. The fixture counts requests on the server's side, so a test
 * can tell a cached answer from a fetched one, and it can hold one picture back to look at the
 * view before it arrives. Answers reach the views through the main run loop, so tests must run
 * that loop and then settle the host. Later tests check the decoder and caches directly, without a
 * server.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/ui/host/Automation.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/remote/DecodedImage.h"
#include "platform/ui/remote/ImageViewLoading.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/remote/RemoteImageLoader.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/ImageProvider.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestData.h"

namespace platform::ui::remote {
namespace remote_image_test {

using namespace std::chrono_literals;
using platform::foundation::RunLoop;

// Draws a plain red picture and returns it as PNG bytes without touching the disk.
std::string pngOf(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string out;
  // Cairo hands over the encoded bytes in pieces, and each is appended to the string passed as the
  // closure. The lambda captures nothing because Cairo takes a plain C function pointer.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(surface);
  return out;
}

// Two 1 × 1 frames (red, then blue), a tenth of a second each, looping.
const std::string kTwoFrameGif = std::string(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00"
    "\xff\x00\x00\x00\x00\xff"
    "\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    "\x21\xf9\x04\x00\x0a\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00"
    "\x21\xf9\x04\x00\x0a\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4c\x01\x00"
    "\x3b",
    6 + 7 + 6 + 19 + 8 + 15 + 8 + 15 + 1);

// A GIF whose header claims a 49,344 × 49,344 canvas (a seed of the decoder's fuzz corpus).
std::string oversizedCanvasGif() {
  std::ifstream in(yumbora::testing::testDataFolder() / "platform/ui/fuzz/RemoteImageDecode/oversized-canvas.gif",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that cannot be opened is reported by name and gives an empty string, without ending the
// test at once.
std::string seedPicture(const std::string& name) {
  std::ifstream in(yumbora::testing::testDataFolder() / "platform/ui/fuzz/RemoteImageDecode" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own server, cache folder and loader. The server's handlers run on other
// threads, hence the atomic counters and the mutex around the gate.
struct RemoteImages : ::testing::Test {
  nettest::LoopbackServer<> server;
  std::map<std::string, std::atomic<int>> hits;
  std::atomic<int> hostileServed = 0;
  std::filesystem::path directory;
  // Loaders get a bare pointer to this session, so it is declared before the loader and outlives
  // it on destruction.
  std::unique_ptr<platform::net::URLSession> session = std::make_unique<platform::net::URLSession>();
  std::unique_ptr<RemoteImageLoader> loader;
  const std::string png = pngOf(4, 2);
  const std::string widePng = pngOf(40, 20);
  // Holds answers to /pic.png back while closed, so a test sees the view before the picture arrives.
  std::mutex gateMutex;
  std::condition_variable gateChanged;
  bool gateOpen = true;
  // Changes the flag under the mutex that the waiting handler checks it with, so a change cannot
  // slip between its check and its wait. The lock is released before notifying, so a woken handler
  // can go on at once.
  void setGate(bool open) {
    {
      std::lock_guard lock(gateMutex);
      gateOpen = open;
    }
    gateChanged.notify_all();
  }

  void SetUp() override {
    RunLoop::main().useVirtualClock();
    RunLoop::main().bindToCurrentThread();
    // The process id and test name keep tests that run at the same time out of each other's cache.
    // Anything left there by an earlier run is removed, since it could answer a load that should
    // reach the server.
    directory =
        std::filesystem::temp_directory_path() / ("remote-images-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    // Every counter is created before the server starts. The handlers then only raise existing
    // entries, and the map itself is not changed while several threads use it.
    for (const char* path : {"/pic.png", "/wide.png", "/missing.png", "/big.png", "/text", "/anim.gif", "/bomb.gif"})
      hits[path] = 0;
    auto& s = server.server();
    s.Get("/pic.png", [this](const httplib::Request&, httplib::Response& r) {
      std::unique_lock lock(gateMutex);
      // The request is counted after the gate opens, so hits stays at 0 while an answer is being
      // held back.
      gateChanged.wait(lock, [this] { return gateOpen; });
      ++hits["/pic.png"];
      r.set_content(png, "image/png");
    });
    s.Get("/wide.png", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/wide.png"];
      r.set_content(widePng, "image/png");
    });
    s.Get("/missing.png", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/missing.png"];
      r.status = 404;
    });
    s.Get("/big.png", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/big.png"];
      // The start is a valid picture, and the 4,096 added bytes push the answer over the loader's
      // limit of 2,048, so its length is the reason to refuse it.
      r.set_content(png + std::string(4096, '\0'), "image/png");
    });
    s.Get("/text", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/text"];
      r.set_content("hello", "text/plain");
    });
    s.Get("/anim.gif", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/anim.gif"];
      r.set_content(kTwoFrameGif, "image/gif");
    });
    // The rest of the path names the seed file to serve. These requests share one counter, because
    // their names are not among the keys prepared above.
    s.Get(R"(/hostile/(.+))", [this](const httplib::Request& request, httplib::Response& r) {
      r.set_content(seedPicture(request.matches[1]), "application/octet-stream");
      ++hostileServed;
    });
    s.Get("/bomb.gif", [this](const httplib::Request&, httplib::Response& r) {
      ++hits["/bomb.gif"];
      r.set_content(oversizedCanvasGif(), "image/gif");
    });
    server.start();
    loader = makeLoader();
  }
  void TearDown() override {
    // The gate must open first, or a handler still waiting at it would never finish. The loader
    // goes next, then the work already queued on the main loop runs, and only after that is the
    // folder removed.
    setGate(true);
    loader.reset();
    RunLoop::main().runUntilIdle();
    std::filesystem::remove_all(directory);
  }

  // A new loader starts with an empty memory cache over the same folder, so calling this a second
  // time within a test behaves like a restart of the app.
  std::unique_ptr<RemoteImageLoader> makeLoader() {
    return std::make_unique<RemoteImageLoader>(std::make_shared<RemoteImageCache>(directory),
                                               RemoteImageLimits{.maximumBytes = 2048, .timeoutSeconds = 5},
                                               session.get());
  }

  // Collects the answers of one load. It runs the main loop until the expected number has come and
  // then until the loop is idle, so that further answers already queued are counted too.
  std::vector<RemoteImageResult> loadAll(RemoteImageLoader& l, const std::string& url, RemoteImageOptions o = {},
                                         std::size_t expected = 1) {
    std::vector<RemoteImageResult> results;
    l.load(url, o, [&](const RemoteImageResult& r) { results.push_back(r); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return results.size() >= expected; }));
    RunLoop::main().runUntilIdle();
    return results;
  }
  // Gives the first answer, or an empty result if none came.
  RemoteImageResult load(const std::string& url) {
    auto results = loadAll(*loader, url);
    return results.empty() ? RemoteImageResult{} : results.front();
  }
};

TEST_F(RemoteImages, LoadsPicturesAndRefusesWhatIsNotOne) {
  struct Case {
    std::string url;
    std::optional<RemoteImageError> error;
    // How far the loader's own count of network loads should rise. An address refused for its form
    // or scheme costs 0, while a connection that fails still counts as 1.
    int requests;
  } cases[] = {
      {server.url("/pic.png"), std::nullopt, 1},
      {server.url("/missing.png"), RemoteImageError::HTTPStatus, 1},
      {server.url("/big.png"), RemoteImageError::TooLarge, 1},
      {server.url("/text"), RemoteImageError::NotAnImage, 1},
      {"ftp://127.0.0.1/pic.png", RemoteImageError::UnsupportedScheme, 0},
      {"file:///etc/hosts", RemoteImageError::UnsupportedScheme, 0},
      {"no address at all", RemoteImageError::InvalidURL, 0},
      {"http://127.0.0.1:1/closed.png", RemoteImageError::Network, 1},
  };
  std::size_t sent = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    RemoteImageResult r = load(c.url);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.image != nullptr, !c.error);
    sent += std::size_t(c.requests);
    // The loader counts over its whole life, so the expected value is the running sum of the cases
    // so far.
    EXPECT_EQ(loader->networkLoads(), sent);
  }
  auto r = load(server.url("/pic.png"));
  ASSERT_NE(r.image, nullptr);
  EXPECT_EQ(r.image->size, (Size{4, 2}));
  EXPECT_FALSE(r.image->isAnimated());
}

TEST_F(RemoteImages, ASecondLoadComesFromTheMemoryAndThenTheDiskCache) {
  std::string url = server.url("/pic.png");
  EXPECT_EQ(load(url).source, RemoteImageSource::Network);
  EXPECT_EQ(load(url).source, RemoteImageSource::Memory);
  // One request served both loads, and the count must still be 1 after the restart below.
  EXPECT_EQ(hits["/pic.png"], 1);
  // A new loader over the same folder, as after a restart.
  loader = makeLoader();
  auto fromDisk = load(url);
  EXPECT_EQ(fromDisk.source, RemoteImageSource::Disk);
  ASSERT_NE(fromDisk.image, nullptr);
  EXPECT_EQ(hits["/pic.png"], 1);
}

TEST_F(RemoteImages, ADamagedCacheFileIsFetchedAgain) {
  std::string url = server.url("/pic.png");
  load(url);
  // Each file is replaced by the address, a line break and text that is no picture. The new loader
  // has nothing in memory, so it turns to the disk, cannot use what it finds and asks the server a
  // second time.
  for (auto& entry : std::filesystem::directory_iterator(directory)) {
    std::ofstream out(entry.path(), std::ios::binary | std::ios::trunc);
    out << url << "\nnot a picture";
  }
  loader = makeLoader();
  auto again = load(url);
  EXPECT_EQ(again.source, RemoteImageSource::Network);
  EXPECT_NE(again.image, nullptr);
  EXPECT_EQ(hits["/pic.png"], 2);
}

TEST_F(RemoteImages, RefreshingACachedPictureAsksTheServerButRepeatsNothingUnchanged) {
  std::string url = server.url("/pic.png");
  load(url);
  // The cached picture is the answer here, and it does not wait for the server. The second request
  // runs behind it, which is why the next line waits until both the server and the loader have
  // counted 2.
  auto results = loadAll(*loader, url, {.refreshCached = true});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return hits["/pic.png"] == 2 && loader->networkLoads() == 2; }));
  RunLoop::main().runFor(10ms);
  RunLoop::main().runUntil([] { return false; }, 200ms);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(results.front().source, RemoteImageSource::Memory);
}

TEST_F(RemoteImages, RequestsForOneURLOnTheirWayShareOneDownload) {
  std::string url = server.url("/pic.png");
  int answers = 0;
  // The three loads start back to back before the loop runs, so the later two find the first still
  // on its way. Each gets its own answer from the one download.
  for (int i = 0; i < 3; ++i) loader->load(url, {}, [&](const RemoteImageResult& r) { answers += r.image ? 1 : 0; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers == 3; }));
  EXPECT_EQ(hits["/pic.png"], 1);
}

TEST_F(RemoteImages, AnAnimatedGifKeepsEachFrameWithItsDelay) {
  auto r = load(server.url("/anim.gif"));
  ASSERT_NE(r.image, nullptr);
  ASSERT_EQ(r.image->frames.size(), 2u);
  EXPECT_TRUE(r.image->isAnimated());
  EXPECT_DOUBLE_EQ(r.image->frames[0].duration, 0.1);
  // The pointers are followed to compare the bytes themselves, so the two frames must hold
  // different pictures and not one picture twice.
  EXPECT_NE(*r.image->frames[0].bytes, *r.image->frames[1].bytes);
}

TEST_F(RemoteImages, TheViewShowsThePictureInPlaceOfItsPlaceholder) {
  // The gate closes before the view exists, so the picture cannot arrive before the placeholder
  // has been checked.
  setGate(false);
  TestHost host(AnyView(RemoteImage(server.url("/pic.png")).loader(loader.get()).placeholder(Text("Loading"))));
  EXPECT_NE(host.findText("Loading"), nullptr);
  EXPECT_EQ(shownRemoteImage(*host.findType("RemoteImage")), nullptr);
  setGate(true);
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    // The arriving picture only changes the view's state; settling applies that to the tree, so it
    // has to happen on each check.
    host.settle();
    return host.findText("Loading") == nullptr;
  }));
  Node* node = host.findType("RemoteImage");
  ASSERT_NE(node, nullptr);
  ASSERT_NE(shownRemoteImage(*node), nullptr);
  // Without resizable() the view takes the picture's own size, one point for each of its 4 × 2
  // pixels.
  EXPECT_EQ(node->frame().size, (Size{4, 2}));
  auto* image = host.findType("Image");
  ASSERT_NE(image, nullptr);
  bool drawn = false;
  // Looks through the drawing commands to confirm that the picture is painted from bytes and not
  // merely present in the tree.
  for (auto& c : host.displayList().commands)
    if (auto* i = std::get_if<draw::Image>(&c)) drawn = i->source.kind == ImageSource::Kind::Bytes;
  EXPECT_TRUE(drawn);
}

TEST_F(RemoteImages, AShotOfTheWindowWaitsForThePicturesOnTheirWay) {
  // Installs a loader for the whole process and removes it when the test ends, also when an
  // assertion returns early. It is declared before the host so that the host and its views are
  // destroyed first.
  struct SharedLoader {
    explicit SharedLoader(std::shared_ptr<RemoteImageLoader> l) { RemoteImageLoader::setShared(std::move(l)); }
    ~SharedLoader() { RemoteImageLoader::setShared(nullptr); }
  } shared(makeLoader());
  EXPECT_EQ(RemoteImageLoader::sharedPendingLoads(), 0u);
  setGate(false);
  // No loader is named here, so the view uses the shared one, whose pending loads the shot waits
  // for.
  TestHost host(AnyView(RemoteImage(server.url("/pic.png")).placeholder(Text("Loading"))));
  EXPECT_EQ(RemoteImageLoader::sharedPendingLoads(), 1u);
  // The gate has to open before the shot is asked for: the answer waits for the picture, and the
  // picture would wait for the gate.
  setGate(true);
  installPngWriting();
  const auto path = directory / "shot.png";
  // SetUp removed this folder, so it is made here for the shot in case nothing has created it
  // since.
  std::filesystem::create_directories(directory);
  const std::string answer = Automation(host).answer(R"({"command": "png", "path": ")" + path.string() + "\"}");
  auto reply = platform::foundation::parseJson(answer);
  ASSERT_TRUE(reply && reply.value->is_object()) << answer;
  EXPECT_EQ((*reply.value)["ok"], true) << answer;
  EXPECT_EQ(RemoteImageLoader::sharedPendingLoads(), 0u);
  EXPECT_EQ(host.findText("Loading"), nullptr) << "the shot shows the picture, not its placeholder";
  ASSERT_NE(host.findType("RemoteImage"), nullptr);
  EXPECT_NE(shownRemoteImage(*host.findType("RemoteImage")), nullptr);
}

TEST_F(RemoteImages, AFailedOrOversizedPictureLeavesThePlaceholder) {
  for (std::string path : {"/missing.png", "/big.png"}) {
    SCOPED_TRACE(path);
    // The loader is shared by both rounds, so its count is compared with the value before this
    // one.
    std::size_t before = loader->networkLoads();
    TestHost host(AnyView(RemoteImage(server.url(path)).loader(loader.get()).placeholder(Text("placeholder"))));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return hits[path] == 1; }));
    // The server has counted the request, but the loader's answer may still be on its way. A
    // condition that is never true keeps the loop running for the whole 100 ms, so a picture shown
    // by mistake would have time to appear.
    RunLoop::main().runUntil([] { return false; }, 100ms);
    host.settle();
    EXPECT_EQ(loader->networkLoads(), before + 1);
    EXPECT_NE(host.findText("placeholder"), nullptr);
    EXPECT_EQ(shownRemoteImage(*host.findType("RemoteImage")), nullptr);
  }
  // A view without an address shows its placeholder too.
  TestHost none(AnyView(RemoteImage(std::nullopt).loader(loader.get()).placeholder(Text("placeholder"))));
  EXPECT_NE(none.findText("placeholder"), nullptr);
}

TEST_F(RemoteImages, AnAnimatedPicturePlaysOnTheRunLoopClock) {
  TestHost host(AnyView(RemoteImage(server.url("/anim.gif")).loader(loader.get()).resizable().frame(50, 50)));
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    host.settle();
    return shownRemoteImage(*host.findType("RemoteImage")) != nullptr;
  }));
  Node* node = host.findType("RemoteImage");
  // With resizable() the picture fills its 50 × 50 frame although the GIF is only 1 × 1.
  EXPECT_EQ(node->frame().size, (Size{50, 50}));
  EXPECT_EQ(shownRemoteFrame(*node), 0u);
  // Both frames last 100 ms, so the first step shows frame 1 and the second wraps round to frame
  // 0.
  host.advance(100ms);
  EXPECT_EQ(shownRemoteFrame(*node), 1u);
  host.advance(100ms);
  EXPECT_EQ(shownRemoteFrame(*node), 0u);
}

TEST_F(RemoteImages, AnImageViewShowsItsPlaceholderUntilItsLatestPictureArrives) {
  auto view = uikit::make<uikit::ImageView>();
  auto placeholder = uikit::Image::named("placeholder");
  setRemoteImage(*view, server.url("/missing.png"), placeholder, {}, loader.get());
  EXPECT_EQ(view->image(), placeholder);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return hits["/missing.png"] == 1; }));
  RunLoop::main().runUntil([] { return false; }, 100ms);
  EXPECT_EQ(view->image(), placeholder);

  setRemoteImage(*view, server.url("/pic.png"), placeholder, {}, loader.get());
  // The second call replaces the first before the loop runs, so even if the good picture arrives
  // it must not be shown: the view now belongs to the address that failed.
  setRemoteImage(*view, std::string("not a url"), placeholder, {}, loader.get());
  // The result is not asserted, because a load that has been replaced need not reach the server.
  RunLoop::main().runUntil([&] { return hits["/pic.png"] == 1; });
  RunLoop::main().runUntil([] { return false; }, 100ms);
  EXPECT_EQ(view->image(), placeholder);

  setRemoteImage(*view, server.url("/pic.png"), placeholder, {}, loader.get());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !(view->image() == placeholder); }));
  EXPECT_EQ(view->image()->source.kind, ImageSource::Kind::Bytes);
  EXPECT_EQ(view->image()->size, (Size{4, 2}));
}

TEST_F(RemoteImages, APictureTooLargeForTheScreenLeavesThePlaceholder) {
  // At four bytes a pixel, the claimed canvas of 49,344 × 49,344 would take about 9.7 billion
  // bytes.
  TestHost host(AnyView(RemoteImage(server.url("/bomb.gif")).loader(loader.get()).placeholder(Text("placeholder"))));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return hits["/bomb.gif"] == 1; }));
  RunLoop::main().runUntil([] { return false; }, 100ms);
  host.settle();
  EXPECT_NE(host.findText("placeholder"), nullptr);
  EXPECT_EQ(shownRemoteImage(*host.findType("RemoteImage")), nullptr);
}

// Pictures made to break a decoder: each is refused before its pixels are allocated.
const char* const kHostilePictures[] = {
    "frame-outside-canvas.gif",       // a frame lying outside its canvas (once a crash in the GIF reader)
    "apng-frame-outside-canvas.png",  // an animation frame outside the canvas
    "canvas-65535.png",
    "canvas-65535.gif",
    "canvas-65535.jpg",
    "gif-10000-frames.gif",
    "apng-10000-frames.png",
};

TEST_F(RemoteImages, HostilePicturesLeaveThePlaceholder) {
  // These files get a limit of 1 MiB instead of the fixture's 2,048 bytes, so that they are judged
  // by their content and not turned away for their length.
  auto generous = std::make_unique<RemoteImageLoader>(std::make_shared<RemoteImageCache>(directory),
                                                      RemoteImageLimits{.maximumBytes = 1 << 20, .timeoutSeconds = 5},
                                                      session.get());
  for (const char* name : kHostilePictures) {
    SCOPED_TRACE(name);
    const int before = hostileServed;
    TestHost host(AnyView(RemoteImage(server.url(std::string("/hostile/") + name))
                              .loader(generous.get())
                              .placeholder(Text("placeholder"))));
    // Being served is not enough: the loader must also have no load pending, which means it has
    // dealt with the answer.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return hostileServed == before + 1 && generous->pendingLoads() == 0; }));
    host.settle();
    EXPECT_NE(host.findText("placeholder"), nullptr);
    EXPECT_EQ(shownRemoteImage(*host.findType("RemoteImage")), nullptr);
  }
}

TEST_F(RemoteImages, TheShownPictureIsMeasuredAndDrawnFromItsOneDecode) {
  // The provider's kept pictures are shared by the whole process, so they are cleared to make the
  // final 0 count for this test alone.
  BytesImageProvider::clearKept();
  TestHost host(AnyView(RemoteImage(server.url("/pic.png")).loader(loader.get())));
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    host.settle();
    return shownRemoteImage(*host.findType("RemoteImage")) != nullptr;
  }));
  EXPECT_EQ(host.findType("Image")->frame().size, (Size{4, 2}));
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 4);
  cairo_t* cr = cairo_create(target);
  // The 4 × 2 picture at scale 2 fills the 8 × 4 surface, so painting really has to draw it.
  CairoPainter().paint(host.displayList(), cr, 2);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  EXPECT_EQ(BytesImageProvider::keptBytes(), 0u) << "neither layout nor painting decoded the bytes again";
}

// The picture scale for one test, put back after it.
struct PictureScaleFor {
  // The old scale is read in the initializer, before the body sets the new one. The destructor
  // puts it back even when an assertion ends the test early.
  explicit PictureScaleFor(double scale) : before(pictureScale()) { setPictureScale(scale); }
  ~PictureScaleFor() { setPictureScale(before); }
  double before;
};

TEST_F(RemoteImages, AResizablePictureKeepsThePixelsOfItsFrameUntilAShotNeedsMore) {
  struct SharedLoader {
    explicit SharedLoader(std::shared_ptr<RemoteImageLoader> l) { RemoteImageLoader::setShared(std::move(l)); }
    ~SharedLoader() { RemoteImageLoader::setShared(nullptr); }
  } shared(makeLoader());
  PictureScaleFor scale(1);
  // The 4 × 2 picture in a 2 × 1 frame, drawn at one pixel per point.
  TestHost host(AnyView(RemoteImage(server.url("/pic.png")).resizable().frame(2, 1)));
  // Gives the number of pixels kept for the shown picture, or an empty size while nothing is
  // shown, which the wait below uses as its signal.
  auto shownPixels = [&] {
    auto shown = shownRemoteImage(*host.findType("RemoteImage"));
    return shown ? shown->pixels : Size{};
  };
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    host.settle();
    return shownPixels() != Size{};
  }));
  EXPECT_EQ(shownPixels(), (Size{2, 1}));
  EXPECT_EQ(shownRemoteImage(*host.findType("RemoteImage"))->size, (Size{4, 2})) << "measured as the whole picture";

  installPngWriting();
  std::filesystem::create_directories(directory);
  // The shot at scale 1 needs no more than the 2 × 1 pixels already kept. At scale 2 the same
  // frame needs 4 × 2, so the picture has to be decoded again before it is drawn.
  for (const double shot : {1.0, 2.0}) {
    const auto path = directory / ("shot-" + std::to_string(int(shot)) + ".png");
    const std::string answer = Automation(host).answer(R"({"command": "png", "scale": )" + std::to_string(shot) +
                                                       R"(, "path": ")" + path.string() + "\"}");
    auto reply = platform::foundation::parseJson(answer);
    ASSERT_TRUE(reply && reply.value->is_object()) << answer;
    EXPECT_EQ((*reply.value)["ok"], true) << answer;
  }
  EXPECT_EQ(shownPixels(), (Size{4, 2})) << "the shot at twice the scale was drawn from the whole picture";
  EXPECT_EQ(hits["/pic.png"], 1) << "the sharper copy came from the disk cache";
  // The shot leaves the process at its larger scale, which is why the test needs the guard above
  // to restore it.
  EXPECT_EQ(pictureScale(), 2);
}

TEST_F(RemoteImages, AResizablePictureIsFetchedOnceItComesNearTheVisibleArea) {
  // The rectangle puts 3,000 points above the picture, so it starts far outside the visible area.
  TestHost host(AnyView(
      ScrollView(VStack({AnyView(Rectangle()).frame(10, 3000),
                         RemoteImage(server.url("/pic.png")).loader(loader.get()).resizable().frame(10, 10)}))));
  host.settle();
  EXPECT_EQ(loader->pendingLoads(), 0u) << "a picture far below the visible area is not asked for";
  RunLoop::main().runUntil([] { return false; }, 100ms);
  EXPECT_EQ(hits["/pic.png"], 0);
  // Scrolling by 2,300 does not reach the picture's top at 3,000 by itself, but brings the visible
  // area close enough for the load to start.
  ASSERT_TRUE(host.scroll(host.findType("ScrollView"), {0, 2300}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    host.settle();
    return shownRemoteImage(*host.findType("RemoteImage")) != nullptr;
  }));
  EXPECT_EQ(hits["/pic.png"], 1);
}

TEST_F(RemoteImages, APictureWhoseFrameTakesItsShapeOnArrivalKeepsOnlyThePixelsOfThatFrame) {
  PictureScaleFor scale(1);
  // The 40 × 20 picture filling a 10 × 4 frame: a 10 × 10 square until its shape is known, then 10 × 5.
  TestHost host(
      AnyView(RemoteImage(server.url("/wide.png")).loader(loader.get()).resizable().scaledToFill()).frame(10, 4));
  // The first picture shown may still be the one decoded for the square, at 20 × 10 pixels, so the
  // wait goes on until the 10 × 5 copy has taken its place.
  ASSERT_TRUE(RunLoop::main().runUntil([&] {
    host.settle();
    auto shown = shownRemoteImage(*host.findType("RemoteImage"));
    return shown && shown->pixels == Size{10, 5};
  })) << "the 20 × 10 pixels that filled the square are let go for the 10 × 5 the frame takes";
  EXPECT_EQ(host.findType("RemoteImage")->frame().size, (Size{10, 5}));
  EXPECT_EQ(hits["/wide.png"], 1) << "the smaller copy came from the disk cache";
  // That is 200 bytes; keeping the 20 × 10 copy as well would add another 800.
  EXPECT_EQ(loader->cache().memoryBytes(), 10u * 5 * 4) << "the memory cache keeps the smaller copy alone";
}

TEST(DecodedPictureCaches, KeepTheMostRecentPicturesWithinTheirByteBudget) {
  auto picture = [](int side) {
    auto png = pngOf(side, side);
    return DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
  };
  // Twelve 10 × 10 pictures (400 bytes each) in a 4,000-byte budget.
  const auto folder = std::filesystem::temp_directory_path() / ("picture-budget-" + std::to_string(::getpid()));
  RemoteImageCache cache(folder, 4000);
  // Twelve pictures need 4,800 bytes, so at most ten can stay, and picture 0, stored first and
  // never read, must be among those that go.
  for (int i = 0; i < 12; ++i) cache.store("https://example.com/" + std::to_string(i), picture(10), {});
  // The checks below read only the memory cache, so the files can go already.
  std::filesystem::remove_all(folder);
  EXPECT_LE(cache.memoryBytes(), 4000u);
  EXPECT_EQ(cache.memoryImage("https://example.com/0"), nullptr);
  EXPECT_NE(cache.memoryImage("https://example.com/11"), nullptr);

  // The downloaded pictures' budget follows the pixels a point takes: three 390 × 844 screens of them, at most
  // 16 MiB.
  const struct {
    double scale;
    std::size_t budget;
  } budgets[] = {{1, 3u * 390 * 844 * 4}, {1.5, 8887320u}, {2, 3u * 390 * 844 * 16}, {3, 16u << 20}};
  // At scale 1 three screens take 3,949,920 bytes. The need grows with the square of the scale, so
  // 1.5 gives 2.25 times as much, 8,887,320, and 2 gives 15,799,680. Scale 3 would need 35,549,280
  // and is held at 16 MiB, or 16,777,216.
  for (const auto& c : budgets) EXPECT_EQ(RemoteImageCache::memoryBudgetAt(c.scale), c.budget) << c.scale;

  // Inline bytes drawn without a decode of their own: measured from the header, kept once drawn.
  BytesImageProvider::clearKept();
  const std::string large = pngOf(30, 20), small = pngOf(2, 2);
  // The bytes are held by shared pointer because the provider lets a decoded picture go once its
  // bytes have no owner left.
  auto png = std::make_shared<const std::vector<std::uint8_t>>(large.begin(), large.end());
  ImageSource source{ImageSource::Kind::Bytes, {}, png};
  EXPECT_EQ(BytesImageProvider::imageSize(source), (Size{30, 20}));
  EXPECT_EQ(BytesImageProvider::keptBytes(), 0u) << "measuring decoded nothing";
  ASSERT_NE(BytesImageProvider().image(source), nullptr);
  EXPECT_EQ(BytesImageProvider::keptBytes(), 30u * 20 * 4);
  // Both owners in this test are dropped, the local pointer and the one in the source. The next
  // picture drawn then clears out the old one, leaving 16 bytes and not 2,416.
  png.reset();
  source.bytes.reset();
  auto other = std::make_shared<const std::vector<std::uint8_t>>(small.begin(), small.end());
  ASSERT_NE(BytesImageProvider().image(ImageSource{ImageSource::Kind::Bytes, {}, other}), nullptr);
  EXPECT_EQ(BytesImageProvider::keptBytes(), 2u * 2 * 4) << "the picture of bytes that are gone is let go";
}

TEST(DecodedImages, AStillPictureKeepsOnlyThePixelsThatFillItsBox) {
  const std::string red = pngOf(40, 20);
  // The picture is scaled by the larger of the two ratios of box to picture, at most 1, so that it
  // covers the box. For 30 × 5 the ratios are 0.75 and 0.25, which gives 30 × 15. For 7 × 3 they
  // are 0.175 and 0.15, which gives 7 × 3.5 and is rounded up to 7 × 4.
  struct Case {
    const char* name;
    Size box;
    Size pixels;
  } cases[] = {
      {"no box: the whole picture", {}, {40, 20}},
      {"a box larger than the picture: never more than its own", {100, 100}, {40, 20}},
      {"a square box is filled by the shorter side", {10, 10}, {20, 10}},
      {"a wide box is filled by the longer side", {30, 5}, {30, 15}},
      {"a part of a pixel is rounded up", {7, 3}, {7, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(red.data()), red.size()), c.box);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size, (Size{40, 20}));
    EXPECT_EQ(image->pixels, c.pixels);
    EXPECT_EQ(image->pixelBytes(), std::size_t(c.pixels.width * c.pixels.height * 4));
    ASSERT_EQ(image->frames.size(), 1u);
    EXPECT_EQ(image->frames.front().picture->size(), (Size{40, 20})) << "measured at the picture's own size";
    EXPECT_TRUE(image->covers(c.box));
    // An empty box asks for the whole picture, so it is covered only when nothing was scaled away.
    EXPECT_EQ(image->covers({}), c.pixels == (Size{40, 20}));
    // The kept pixels still hold the picture.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(target);
    image->frames.front().picture->draw(cr, Rect{{0, 0}, {4, 2}});
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(target);
    // An offset of 4 bytes is the second pixel of the top row; its value is opaque red in
    // premultiplied ARGB.
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target) + 4), 0xffff0000u);
    cairo_surface_destroy(target);
  }
}

TEST(DecodedImages, APictureDecodedForAFarLargerBoxIsNotKeptForASmallerOne) {
  const std::string red = pngOf(40, 20);
  // The span only points into the string, which therefore has to stay alive while it is decoded.
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(red.data()), red.size());
  // Decoded for a 10 × 10 box: 20 × 10 pixels.
  auto image = DecodedImage::decode(bytes, {10, 10});
  ASSERT_NE(image, nullptr);
  const auto folder = std::filesystem::temp_directory_path() / ("picture-boxes-" + std::to_string(::getpid()));
  RemoteImageCache cache(folder);
  cache.remember("https://example.com/red", image);
  struct Case {
    const char* name;
    Size box;
    bool farMore;
  } cases[] = {
      {"the box it was decoded for", {10, 10}, false},
      {"a box of two thirds of its pixels", {16, 8}, false},
      {"a box of a quarter of its pixels", {10, 5}, true},
      {"the whole picture asks for more, not fewer", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy keeps 200 pixels. A 16 × 8 box needs 128 of them, close enough to go on using it,
    // while a 10 × 5 box needs only 50, so the copy counts as far too large.
    EXPECT_EQ(image->keepsFarMoreThan(c.box), c.farMore);
    // The cache gives no picture in two cases: when the copy has too few pixels for the box, as
    // with the whole picture, or far too many, as with 10 × 5.
    EXPECT_EQ(cache.memoryImage("https://example.com/red", c.box) != nullptr, image->covers(c.box) && !c.farMore);
  }
  std::string gif = kTwoFrameGif;
  auto animated = DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(gif.data()), gif.size()));
  ASSERT_NE(animated, nullptr);
  EXPECT_FALSE(animated->keepsFarMoreThan({1, 1})) << "an animation keeps its whole frames";
  std::filesystem::remove_all(folder);
}

TEST(DecodedImages, ComposeEachFormatAsItsOwnLibraryReadsIt) {
  struct Case {
    const char* name;
    std::string bytes;
    Size size;
    std::size_t frames;
    std::uint32_t firstPixel;  // premultiplied ARGB of the last frame's top-left pixel
  } cases[] = {
      {"a still PNG", pngOf(3, 2), {3, 2}, 1, 0xffff0000},
      {"a JPEG", seedPicture("still.jpg"), {8, 8}, 1, 0},
      {"a two-frame GIF, red then blue", kTwoFrameGif, {1, 1}, 2, 0xff0000ff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size, c.size);
    ASSERT_EQ(image->frames.size(), c.frames);
    // Each frame is counted at the full canvas size, so the two-frame GIF of 1 × 1 takes 8 bytes.
    EXPECT_EQ(image->pixelBytes(), std::size_t(c.size.width * c.size.height * 4 * c.frames));
    // A first pixel of 0 means that the colour is not checked, as for the JPEG.
    if (!c.firstPixel) continue;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(target);
    // The picture is drawn at its full size onto a 1 × 1 surface, so only its top-left pixel lands
    // there. Taking the last frame shows that the GIF's blue frame really follows its red one.
    image->frames.back().picture->draw(cr, Rect{{0, 0}, c.size});
    cairo_destroy(cr);
    cairo_surface_flush(target);
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target)), c.firstPixel);
    cairo_surface_destroy(target);
  }
  for (const char* name : kHostilePictures) {
    SCOPED_TRACE(name);
    auto bytes = seedPicture(name);
    EXPECT_EQ(DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())),
              nullptr);
  }
}

// Computes the checksum that ends each PNG chunk, one bit at a time. The register starts with all
// bits set and is inverted at the end.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // Subtracting the lowest bit from 0 gives a mask of all ones or all zeros, so the polynomial
    // is mixed in only when the bit shifted out was 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the highest byte first, the order PNG uses: 30,000 is 0x7530 and becomes the bytes 00 00
// 75 30.
std::string bigEndian(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A well-formed PNG header claiming `width` × `height`, with a few bytes of pixels after it.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
  // A chunk is the length of its data, its type, the data and a checksum. The length leaves the
  // type out, but the checksum covers both, and a decoder may reject the file if either is wrong.
  auto chunk = [](const std::string& type, const std::string& data) {
    return bigEndian(std::uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
  };
  // The length is passed along because the literal contains zero bytes, which would otherwise end
  // the string early.
  std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
         chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", "");
}

// A GIF of `frames` 1 × 1 frames on a `side` × `side` canvas.
std::string gifOf(int side, int frames) {
  std::string out = "GIF89a";
  // GIF stores its sizes with the low byte first, unlike PNG: 400 is 0x0190 and becomes 90 01.
  out += {char(side & 0xff), char(side >> 8), char(side & 0xff), char(side >> 8)};
  out += std::string("\x80\x00\x00\xff\x00\x00\x00\x00\xff", 9);
  // Each round appends the same small frame, so the file stays short however many frames it claims
  // on its large canvas.
  for (int i = 0; i < frames; ++i)
    out += std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8) +
           std::string("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
  return out + "\x3b";
}

TEST(DecodedImages, RefuseWhatNoPhoneScreenNeedsBeforeAllocatingIt) {
  // The cases reach different limits. The claimed 30,000 × 30,000 would need 3.6 billion bytes,
  // while the 9,000 × 1 picture needs only 36,000 and is refused for its width. At 640,000 bytes
  // for a whole 400 × 400 frame, 300 frames come to 192 million bytes and two to 1.28 million.
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t frames;  // 0: refused
  } cases[] = {
      {"a GIF claiming a 49,344-pixel canvas", oversizedCanvasGif(), 0},
      {"a PNG claiming 30,000 × 30,000", pngClaiming(30000, 30000), 0},
      {"a PNG wider than any screen", pngOf(9000, 1), 0},
      {"a PNG a screen can show", pngOf(4000, 3), 1},
      {"300 frames on a 400-pixel canvas", gifOf(400, 300), 0},
      {"two frames on a 400-pixel canvas", gifOf(400, 2), 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = DecodedImage::decode(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
    // A refused picture is null and counts as 0 frames, so one comparison serves both outcomes.
    EXPECT_EQ(image ? image->frames.size() : 0u, c.frames);
  }
}

}  // namespace remote_image_test
}  // namespace platform::ui::remote
