/*
 * Checks the views shown in place of content: a shimmer for loading and a picture with text for an
 * empty result. The shimmer is tested both as a pure function of time and on screen, where the run
 * loop's pending work tells whether it is still animating. The empty-state view is tested through
 * the frames of its nodes and, in one case, through the pixels of a rendering with the app's own
 * pictures.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/render/ImageProvider.h"
#include "tests/platform/ui/RenderSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/NotFoundView.h"
#include "ui/ShimmerView.h"

namespace yumbora {
namespace placeholders_test {

using namespace platform::ui;
using namespace std::chrono_literals;
using testing_support::Window;

// One sweep takes a second and then jumps back to the start. At 0.5 the start point's x is halfway
// from -1.8 to 1.0, which is -0.4, and at 1.0 it is -1.8 again. A sweep that reversed would be at
// its far end there.
TEST(ShimmerView, SweepsFromTheInitialPointsAndRestartsWithoutReversing) {
  struct Case {
    double seconds;
    UnitPoint start, end;
  };
  const std::vector<Case> cases = {
      {0, {-1.8, -1.2}, {0.0, -0.2}},  {0.5, {-0.4, -0.1}, {1.1, 1.0}},  {1.0, {-1.8, -1.2}, {0.0, -0.2}},
      {1.5, {-0.4, -0.1}, {1.1, 1.0}}, {7.0, {-1.8, -1.2}, {0.0, -0.2}},
  };
  for (const auto& c : cases) {
    const auto [start, end] = ShimmerView::pointsAt(c.seconds);
    EXPECT_NEAR(start.x, c.start.x, 1e-6) << c.seconds;
    EXPECT_NEAR(start.y, c.start.y, 1e-6) << c.seconds;
    EXPECT_NEAR(end.x, c.end.x, 1e-6) << c.seconds;
    EXPECT_NEAR(end.y, c.end.y, 1e-6) << c.seconds;
  }
  // Ease-in-out: slow at both ends, so a tenth of the time covers less than a tenth of the way.
  const auto early = ShimmerView::pointsAt(0.1).first;
  // The full way in x is 2.8, so a steady sweep would have covered 0.28 after a tenth of a second.
  // Easing has to keep the point below -1.52.
  EXPECT_LT(early.x - -1.8, 0.1 * 2.8);
  // Taken just before the restart, since at exactly 1.0 the point is already back at its
  // beginning.
  const auto late = ShimmerView::pointsAt(0.999).first;
  EXPECT_NEAR(late.x, 1.0, 1e-3);
}

TEST(ShimmerView, FillsItsFrameAndSweepsOnlyWhileOnScreen) {
  struct Switchable {
    State<bool> visible{true};
    AnyView body() const {
      return VStack({If(visible.get(), ShimmerView().frame(120, 16).accessibilityIdentifier("shimmer")),
                     Button("toggle", [v = visible] { v = !v.get(); })});
    }
  };
  Window w;
  auto& loop = platform::foundation::RunLoop::main();
  w.host.settle();
  // The baseline is taken after settling, so that work left from setting up the window is not
  // counted as the shimmer's.
  const std::size_t idle = loop.pendingCount();
  w.show(Switchable{});
  EXPECT_EQ(w.frameOf("shimmer").size, (Size{120, 16}));
  // One extra pending item is the running sweep. The same count is checked at the end, when the
  // hidden shimmer must have taken its item away, or it would go on waking the loop unseen.
  EXPECT_EQ(loop.pendingCount(), idle + 1);
  const int frames = w.host.tree().frameCount();
  w.host.advance(500ms);
  EXPECT_GT(w.host.tree().frameCount(), frames) << "the sweep redraws";
  w.host.tapText("toggle");
  w.host.advance(100ms);
  EXPECT_EQ(loop.pendingCount(), idle);
}

TEST(NotFoundView, LayoutWithAndWithoutTitle) {
  const Font titleFont = Font::custom("Gilroy-SemiBold", 22);
  struct Case {
    const char* name;
    std::string title;
  };
  for (const auto& c : {Case{"with title", "No orders yet"}, Case{"empty title", ""}}) {
    Window w;
    w.show(NotFoundView({"icon50"}, c.title, titleFont, "Your orders will show here"));
    const Node* description = w.host.findText("Your orders will show here");
    ASSERT_NE(description, nullptr);
    const auto images = w.host.findAllType("Image");
    ASSERT_EQ(images.size(), 2u);
    // Climbs from the first picture to the stack that holds both pictures, because the gaps below
    // are measured from that 200-point box.
    const Node* illustration = images[0]->parent();
    while (illustration && illustration->typeName() != "ZStack") illustration = illustration->parent();
    ASSERT_NE(illustration, nullptr);
    EXPECT_EQ(illustration->frame().size, (Size{200, 200})) << c.name;
    // Without a title the description moves up into the heading's place, 40 below the picture.
    // With one, the heading takes the 40 and the description follows 16 below it. An empty heading
    // left in the tree would add its own gap.
    if (c.title.empty()) {
      EXPECT_EQ(w.host.findAllType("Text").size(), 1u) << "no empty heading line";
      EXPECT_NEAR(description->frame().minY() - illustration->frame().maxY(), 40, 1e-9);
    } else {
      const Node* heading = w.host.findText(c.title);
      ASSERT_NE(heading, nullptr);
      EXPECT_NEAR(heading->frame().minY() - illustration->frame().maxY(), 40, 1e-9);
      EXPECT_NEAR(description->frame().minY() - heading->frame().maxY(), 16, 1e-9);
    }
  }
}

TEST(NotFoundView, IconFitsItsBoxAndLongTextWrapsInsideThePaddings) {
  Window w;
  w.show(NotFoundView({"icon50"}, "", Font::custom("Gilroy-SemiBold", 22),
                      "We could not find any restaurants that deliver to this postcode right now, please try another"));
  const auto images = w.host.findAllType("Image");
  ASSERT_EQ(images.size(), 2u);
  // A square has to fit the shorter side, so in a box of 120 by 153 it becomes 120 by 120.
  EXPECT_EQ(images[1]->frame().size, (Size{120, 120})) << "square icon fits 120 by 153 without stretching";
  const Node* description = w.host.findAllType("Text").front();
  // The paddings take 80 of the 390 points, leaving at most 310 for the text, so the long sentence
  // has to grow downwards instead.
  EXPECT_LE(description->frame().width(), 390 - 80);
  EXPECT_GT(description->frame().height(), 18 * 2);
}

// With the app's own pictures: the empty-state picture sits in the magnifier's lens and leaves its ring whole.
TEST(NotFoundView, TheEmptyStatePictureLeavesTheMagnifiersRingWhole) {
  TestHost host({390, 844}, EdgeInsets{});
  // Installs the real pictures, since this test judges pixels and placeholder assets would prove
  // nothing about them.
  ResourceCatalog::install();
  host.show(NotFoundView({"ic_foundblank"}, "", Font::custom("Fredoka-SemiBold", 18), "Nothing here yet"));
  const auto images = host.findAllType("Image");
  ASSERT_EQ(images.size(), 2u);
  const Node* illustration = images[0]->parent();
  while (illustration && illustration->typeName() != "ZStack") illustration = illustration->parent();
  ASSERT_NE(illustration, nullptr);
  const auto shot = platform::ui::testing::render(host.displayList());
  // The magnifier is a 24-point drawing scaled to 200: its ring has radius 6.5 and a stroke of 2 there.
  const double scale = 200.0 / 24, radius = 6.5 * scale;
  // The scale is 200 / 24, about 8.33, so the ring's centre lies 87.5 points in from the left and
  // top of the box and its radius is about 54.2. The sampled circle runs along the middle of the
  // stroke, away from its soft edges.
  const Point centre{illustration->frame().minX() + 10.5 * scale, illustration->frame().minY() + 10.5 * scale};
  int covered = 0;
  for (int step = 0; step < 36; ++step) {
    // A step is pi / 18, or 10 degrees, so 36 of them go once round the ring.
    const double angle = step * M_PI / 18;
    const auto pixel = shot.at(int(std::lround(centre.x + radius * std::cos(angle))),
                               int(std::lround(centre.y + radius * std::sin(angle))));
    // The ring's grey (#9A9AA3), not the picture drawn over it.
    if (std::abs(pixel.r - 0x9a) > 24 || std::abs(pixel.g - 0x9a) > 24 || std::abs(pixel.b - 0xa3) > 24) ++covered;
  }
  EXPECT_EQ(covered, 0) << "points of the ring drawn over";
  // The catalogue and the image provider are process-wide, so both are cleared to keep the app's
  // pictures out of later tests.
  AssetCatalog::install(nullptr);
  ImageProvider::install(nullptr);
}

// Both views are shown at the same place in one window, so the second takes over the first one's
// state. The title and the icon stay as first given, while the description is read afresh.
TEST(NotFoundView, HeadingIsViewStateButTheDescriptionFollows) {
  Window w;
  const Font font = Font::custom("Gilroy-SemiBold", 22);
  w.show(NotFoundView({"icon50"}, "First", font, "one"));
  w.show(NotFoundView({"icon20"}, "Second", font, "two"));
  EXPECT_NE(w.host.findText("First"), nullptr);
  EXPECT_EQ(w.host.findText("Second"), nullptr);
  EXPECT_NE(w.host.findText("two"), nullptr);
  EXPECT_NE(w.host.dump().find("asset=\"icon50\""), std::string::npos);
}

}  // namespace placeholders_test
}  // namespace yumbora
