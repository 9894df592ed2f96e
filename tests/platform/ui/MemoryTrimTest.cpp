/*
 * Checks when memory trims run and what one run frees. Screens is a page stack with a sheet over
 * it; the first two tests drive it through TestHost by button text while CountedTrims counts the
 * runs, expecting two for a screen left and none for one opened. The timing test puts the main run
 * loop on a virtual clock, so its waits pass through runFor. The last test runs a trim directly
 * and looks at what an image cache still holds in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "platform/ui/remote/RemoteImageCache.h"
#include "platform/ui/render/MemoryTrim.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace memory_trim_test {

// Counts the trims while it lives.
struct CountedTrims {
  // The callback captures this, so the object must stay where it was built and take its
  // registration back before it dies. The counter is declared ahead of the registration, so it is
  // zero before a trim can reach it.
  CountedTrims() : registration(MemoryTrim::add([this] { ++runs; })) {}
  ~CountedTrims() { MemoryTrim::remove(registration); }
  int runs = 0;
  MemoryTrim::Registration registration;
};

// A stack of pages, and a sheet over it.
struct Screens : View<Screens> {
  State<std::vector<int>> path{};
  State<bool> sheetShown{false};
  AnyView body() const {
    auto p = path;
    auto s = sheetShown;
    // The padding of 600 above and below the rows makes the content over 1,200 points long, which
    // gives the scroll step room to move.
    AnyView stack = NavigationStack<int>(
        path.binding(),
        VStack({Button("Open page", [p] { p.set({1}); }), Button("Open sheet", [s] { s.set(true); }),
                ScrollView(VStack({Text("Row one"), Text("Row two")}).padding(Vertical, 600))}),
        [p](const int& v) {
          return AnyView(VStack({Text("Page " + std::to_string(v)),
                                 Button("Deeper",
                                        [p, v] {
                                          p.set({1, v + 1});
                                        }),
                                 Button("Up one", [p] { p.set({1}); }), Button("Home", [p] { p.set({}); })}));
        });
    return sheet(stack, sheetShown.binding(), [s] {
      return AnyView(VStack({Text("In the sheet"), Button("Close", [s] { s.set(false); })}));
    });
  }
};

// Each screen left is trimmed right after the frame without it and again once the app is idle.
TEST(MemoryTrim, RunsAfterAScreenWasLeftAndNeverWhileScreensOnlyOpenOrMove) {
  struct Step {
    const char* action;
    std::function<bool(TestHost&)> act;
    int trims;  // since the step before
  };
  // The steps share one host and build on each other: the path goes {}, {1}, {1, 2}, {1}, {}, and
  // then the sheet opens and closes. Reordering them would leave a step without the button it
  // taps.
  const Step steps[] = {
      {"a scroll",
       [](TestHost& h) {
         return h.scroll(h.findType("ScrollView"), {0, 200});
       },
       0},
      {"a page opens", [](TestHost& h) { return h.tapText("Open page"); }, 0},
      {"a deeper page", [](TestHost& h) { return h.tapText("Deeper"); }, 0},
      {"back one page", [](TestHost& h) { return h.tapText("Up one"); }, 2},
      {"back to the root", [](TestHost& h) { return h.tapText("Home"); }, 2},
      {"a sheet opens", [](TestHost& h) { return h.tapText("Open sheet"); }, 0},
      {"the sheet closes", [](TestHost& h) { return h.tapText("Close"); }, 2},
  };
  // The counter is made after the host and destroyed before it, so trims from setting up or
  // tearing down the screens are not counted.
  TestHost host(PresentationRoot(Screens{}));
  CountedTrims trims;
  int before = 0;
  for (const auto& step : steps) {
    ASSERT_TRUE(step.act(host)) << step.action;
    host.settle();
    EXPECT_EQ(trims.runs - before, step.trims) << step.action;
    before = trims.runs;
  }
}

// A screen left while the app still has work due (what the screen had on its way) is trimmed right away and
// again once that work is done, so what it frees is given back too; work that never ends holds the second trim
// back a second at most.
TEST(MemoryTrim, WaitsUntilTheWorkUnderWayWhenAScreenWasLeftIsDone) {
  using namespace std::chrono_literals;
  using platform::foundation::RunLoop;
  struct Case {
    const char* underWay;
    std::function<void()> start;
    std::chrono::milliseconds untrimmedAt;  // virtual time at which the trim still waits
    std::chrono::milliseconds trimmedBy;    // and by which it has run
  };
  auto stopped = std::make_shared<bool>(false);
  // Each run posts a copy of the function, and that copy still refers to this local variable, so
  // no posted step may be left in the loop when the test returns.
  std::function<void()> keepGoing = [stopped, &keepGoing] {
    if (!*stopped) RunLoop::main().postDelayed(30ms, keepGoing);
  };
  const Case cases[] = {
      {"nothing", [] {}, 0ms, 0ms},
      {"a step due later", [] { RunLoop::main().postDelayed(300ms, [] {}); }, 290ms, 400ms},
      {"steps that go on and on", [&keepGoing] { keepGoing(); }, 950ms, 1100ms},
  };
  RunLoop::main().useVirtualClock();
  RunLoop::main().bindToCurrentThread();
  for (const auto& c : cases) {
    *stopped = false;
    TestHost host(PresentationRoot(Screens{}));
    ASSERT_TRUE(host.tapText("Open page")) << c.underWay;
    host.settle();
    CountedTrims trims;
    c.start();
    ASSERT_TRUE(host.tapText("Home")) << c.underWay;
    host.settle();
    // With no work under way both trims have already run by the time the host settles, so there is
    // no waiting state to look at.
    if (c.trimmedBy > 0ms) {
      EXPECT_EQ(trims.runs, 1) << c.underWay << ": the one right away, none more while the work is due";
      RunLoop::main().runFor(c.untrimmedAt);
      EXPECT_EQ(trims.runs, 1) << c.underWay << ": none more before the work is done or the wait ends";
      // Only the rest of the wait is run: for the step due at 300 ms, 290 ms have passed and 110
      // more lead to 400.
      RunLoop::main().runFor(c.trimmedBy - c.untrimmedAt);
    }
    EXPECT_EQ(trims.runs, 2) << c.underWay;
    *stopped = true;
    // Longer than the 30 ms between steps, so the step still queued runs, sees the stop flag and
    // posts no other.
    RunLoop::main().runFor(100ms);
  }
  RunLoop::main().useSteadyClock();
}

TEST(MemoryTrim, LetsGoOfThePicturesNoScreenHoldsAndKeepsTheShownOnes) {
  auto picture = [](int side) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    const std::vector<std::uint8_t> png = testing::pngBytes(surface);
    cairo_surface_destroy(surface);
    return remote::DecodedImage::decode(png);
  };
  const auto folder = std::filesystem::temp_directory_path() / ("memory-trim-" + std::to_string(::getpid()));
  remote::RemoteImageCache cache(folder);
  // This pointer plays the screen that holds a picture; the 20-point one below is handed over as a
  // temporary, leaving the cache as its holder.
  std::shared_ptr<const remote::DecodedImage> shown = picture(10);
  cache.remember("https://example.com/shown", shown);
  cache.remember("https://example.com/left", picture(20));
  // Four bytes a pixel: 400 for the held picture and 1,600 for the other, so 2,000 before the trim
  // and 400 after.
  EXPECT_EQ(cache.memoryBytes(), 10u * 10 * 4 + 20u * 20 * 4);
  MemoryTrim::run();
  EXPECT_EQ(cache.memoryBytes(), 10u * 10 * 4);
  EXPECT_EQ(cache.memoryImage("https://example.com/shown"), shown);
  EXPECT_EQ(cache.memoryImage("https://example.com/left"), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace memory_trim_test
}  // namespace platform::ui
