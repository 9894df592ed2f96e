#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/FrameSurface.h"
#include "platform/ui/render/PixelMove.h"
#include "platform/ui/render/ShapeShadowCache.h"
#include "platform/ui/views/ScrollView.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace render_frame_surface_tests {

using testing::canvas;

// The largest difference of any channel of any pixel (premultiplied, as stored).
int worstDifference(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  EXPECT_EQ(width, cairo_image_surface_get_width(b));
  EXPECT_EQ(height, cairo_image_surface_get_height(b));
  int worst = 0;
  for (int y = 0; y < std::min(height, cairo_image_surface_get_height(b)); ++y) {
    auto row = [y](cairo_surface_t* s) {
      return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                    y * cairo_image_surface_get_stride(s));
    };
    const std::uint32_t *p = row(a), *q = row(b);
    for (int x = 0; x < std::min(width, cairo_image_surface_get_width(b)); ++x)
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)));
  }
  return worst;
}

int worstAgainstFresh(cairo_surface_t* kept, const DisplayList& list, double scale) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> fresh(CairoPainter().render(list, scale),
                                                                           cairo_surface_destroy);
  return worstDifference(kept, fresh.get());
}

// The state the screen's rows read, changed by the cases.
struct Shown {
  int changedRow = -1;
  bool barShown = false;
};
std::optional<State<Shown>> shownState;

// A list of shadowed cards of two heights, each with a faded swatch, moved by an offset whose anchor moves as
// the rows coming into view are built; a bar that comes over its top, see-through or (with lids)
// opaque with a shadow, and with lids a dock over its bottom (its text tells the changed row) whose button casts a
// long shadow over the list.
struct ListScreen : View<ListScreen> {
  explicit ListScreen(bool lids) : lids(lids) {}
  bool lids;
  State<Shown> shown{Shown{}};
  AnyView body() const {
    shownState = shown;
    std::vector<AnyView> rows;
    for (int i = 0; i < 200; ++i) {
      std::string label = "Dish " + std::to_string(i) + (shown->changedRow == i ? " (added)" : "");
      AnyView swatch = AnyView(Color::rgb(0.9, 0.4, 0.1))
                           .frame(40, 30)
                           .mask(AnyView(LinearGradientView{.stops = {{colors::white, 0}, {colors::clear, 1}},
                                                            .startPoint = unit_point::leading,
                                                            .endPoint = unit_point::trailing}));
      rows.push_back(AnyView(HStack({swatch, Text(label), Spacer(), Text("£4.50")}))
                         .padding(i % 3 == 0 ? 20 : 12)
                         .background(colors::white)
                         .clipShape(RoundedRectangle(12, CornerStyle::Continuous))
                         .shadow(Color(0, 0, 0, 0.15), 4)
                         .accessibilityIdentifier("row." + std::to_string(i)));
    }
    AnyView bar = EmptyView();
    if (shown->barShown) {
      bar = AnyView(Text("Top bar")).frame({.maxWidth = kInfinity}).frame(std::nullopt, 50);
      bar = lids ? bar.background(colors::white).shadow(Color(0, 0, 0, 0.1), 4) : bar.background(Color(1, 1, 1, 0.9));
    }
    AnyView list = ZStack({.alignment = alignment::top},
                          {AnyView(ScrollView(LazyVStack({.spacing = 16}, rows).padding(10).offset(0, 4)))
                               .background(Color::rgb(0.95, 0.95, 0.9)),
                           bar});
    if (!lids) return list;
    AnyView button = AnyView(Text("Menu")).padding(8).background(colors::white).shadow(Color(0, 0, 0, 0.2), 12, 6, 6);
    AnyView dock = HStack({Text("Dock " + std::to_string(shown->changedRow)), Spacer(), button})
                       .padding(10)
                       .frame(std::nullopt, 60)
                       .background(colors::white);
    return ZStack({.alignment = alignment::bottom}, {list, dock});
  }
};

TEST(FrameSurface, KeepsThePixelsAFreshDrawingWouldGiveAcrossChanges) {
  struct Step {
    const char* change;
    Point scroll{};
    std::optional<Shown> shown{};
    bool moves = false;  // a scroll by whole pixels, whose pixels are moved
  };
  const Step steps[] = {
      {"down a step", {0, 40}, {}, true},
      {"down a point", {0, 1}, {}, true},
      {"up two points", {0, -2}, {}, true},
      {"down again", {0, 40}, {}, true},
      {"back up", {0, -120}, {}, true},
      {"a third of a pixel at 3x", {0, 13.1}, {}, false},
      {"a row's text", {}, Shown{.changedRow = 3}, false},
      {"the bar over the list", {}, Shown{.changedRow = 3, .barShown = true}, false},
      {"down under the bar", {0, 80}, {}, true},
      {"a row under the bar", {}, Shown{.changedRow = 4, .barShown = true}, false},
      {"down under the bar again", {0, 40}, {}, true},
      {"down as the dock's text changes", {0, 40}, Shown{.changedRow = 5, .barShown = true}, true},
      {"far down, every row new", {0, 6000}, {}, true},
      {"past the end", {0, 20000}, {}, true},
      {"up from the end", {0, -60}, {}, true},
      {"up over rows never built", {0, -3000}, {}, false},
      {"up again as they are built", {0, -40}, {}, true},
      {"and again", {0, -40}, {}, true},
      {"the bar gone", {}, Shown{}, false},
      {"up with nothing over the top", {0, -40}, {}, true},
  };
  const Size window{240, 420};
  for (bool lent : {false, true})
    for (bool lids : {false, true})
      for (double scale : {1.0, 3.0}) {
        // A lent buffer is painted as its own surface is: one case shows it keeps the same pixels.
        if (lent && !(lids && scale > 1)) continue;
        SCOPED_TRACE(std::string(lids ? "opaque bar and dock" : "see-through bar") + " at " + std::to_string(scale) +
                     (lent ? " in a lent buffer" : ""));
        TestHost host(window, EdgeInsets{});
        host.show(ListScreen(lids));
        FrameSurface frame;
        // A lent buffer starts with what its lender left there, which the first drawing must not show.
        const int width = int(std::ceil(window.width * scale)), height = int(std::ceil(window.height * scale));
        std::vector<std::uint32_t> buffer(std::size_t(width) * std::size_t(height), 0x80ff00ffu);
        const FrameSurface::LentPixels pixels{reinterpret_cast<unsigned char*>(buffer.data()), width, height,
                                              width * 4};
        cairo_surface_t* lentSurface =
            cairo_image_surface_create_for_data(pixels.data, CAIRO_FORMAT_ARGB32, width, height, pixels.stride);
        auto drawKept = [&]() -> cairo_surface_t* {
          if (!lent) return frame.draw(host.displayList(), scale);
          if (!frame.drawInto(host.displayList(), scale, pixels)) return nullptr;
          cairo_surface_mark_dirty(lentSurface);
          return lentSurface;
        };
        cairo_surface_t* first = drawKept();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(frame.lastChange().whole);
        EXPECT_EQ(worstAgainstFresh(first, host.displayList(), scale), 0);
        for (const auto& step : steps) {
          if (step.shown) {
            shownState->set(*step.shown);
            host.settle();
          }
          if (step.scroll != Point{}) host.scroll(host.findType("ScrollView"), step.scroll);
          cairo_surface_t* kept = drawKept();
          ASSERT_NE(kept, nullptr);
          EXPECT_EQ(worstAgainstFresh(kept, host.displayList(), scale), 0) << step.change;
          const FrameChange& change = frame.lastChange();
          EXPECT_FALSE(change.whole) << step.change;
          if (!step.moves || step.scroll.y >= 200) continue;
          // A short scroll moves the picture and draws a strip, not the window; an opaque bar or dock over the
          // list keeps its pixels, and so does what it hides.
          ASSERT_TRUE(change.move) << step.change;
          long damaged = 0;
          for (const auto& r : change.damaged) damaged += r.area();
          const double shown = window.width * window.height * scale * scale;
          if (!step.shown) EXPECT_LT(double(damaged), (lids ? 0.3 : 0.5) * shown) << step.change;
          if (!lids) continue;
          EXPECT_LE(change.move->area.y1, (window.height - 60) * scale) << step.change;
          if (host.findText("Top bar")) EXPECT_GE(change.move->area.y0, 50 * scale) << step.change;
        }
        cairo_surface_destroy(lentSurface);
      }
}

TEST(FrameSurface, ALentBufferOfAnotherSizeIsRefusedAndANewOneDrawnWhole) {
  TestHost host({120, 200}, EdgeInsets{});
  host.show(AnyView(Text("Shown")).padding(20).background(colors::white));
  FrameSurface frame;
  std::vector<std::uint32_t> small(60 * 100), fits(120 * 200), other(120 * 200);
  auto lend = [](std::vector<std::uint32_t>& b, int w, int h, bool kept = true) {
    return FrameSurface::LentPixels{reinterpret_cast<unsigned char*>(b.data()), w, h, w * 4, kept};
  };
  EXPECT_FALSE(frame.drawInto(host.displayList(), 1, lend(small, 60, 100)));
  EXPECT_FALSE(frame.drawInto(host.displayList(), 1, {reinterpret_cast<unsigned char*>(fits.data()), 120, 200, 10}));
  ASSERT_TRUE(frame.drawInto(host.displayList(), 1, lend(fits, 120, 200)));
  EXPECT_TRUE(frame.lastChange().whole);
  ASSERT_TRUE(frame.drawInto(host.displayList(), 1, lend(fits, 120, 200)));
  EXPECT_FALSE(frame.lastChange().whole);
  // Another buffer, or the same one its lender made anew, holds nothing drawn before.
  ASSERT_TRUE(frame.drawInto(host.displayList(), 1, lend(other, 120, 200)));
  EXPECT_TRUE(frame.lastChange().whole);
  ASSERT_TRUE(frame.drawInto(host.displayList(), 1, lend(other, 120, 200, false)));
  EXPECT_TRUE(frame.lastChange().whole);
  // Its own surface again after lent ones: drawn whole.
  ASSERT_NE(frame.draw(host.displayList(), 1), nullptr);
  EXPECT_TRUE(frame.lastChange().whole);
}

// A list over what lies under it: nothing, a fill that draws nothing (a geometry reader's clear background), or a
// faint fill, which shows between the rows.
struct ListOverUnderlay : View<ListOverUnderlay> {
  explicit ListOverUnderlay(std::optional<Color> underlay) : underlay(underlay) {}
  std::optional<Color> underlay;
  AnyView body() const {
    std::vector<AnyView> rows;
    for (int i = 0; i < 60; ++i) rows.push_back(AnyView(Text("Message " + std::to_string(i))).frame(std::nullopt, 30));
    AnyView list = ScrollView(LazyVStack({.spacing = 12}, rows));
    return underlay ? list.background(AnyView(*underlay)) : list;
  }
};

TEST(FrameSurface, AClearFillUnderAListLeavesItsStepsMovedNotDrawn) {
  struct Case {
    const char* name;
    std::optional<Color> underlay;
    bool drawnAgain;  // each step draws the list again rather than moving it
  };
  const Case cases[] = {
      {"nothing under the list", std::nullopt, false},
      {"a clear fill under it", colors::clear, false},
      {"a faint fill under it, seen between the rows", Color(0, 0, 0, 0.1), true},
  };
  const Size window{240, 420};
  const double scale = 3;
  for (const auto& c : cases) {
    TestHost host(window, EdgeInsets{});
    host.show(ListOverUnderlay(c.underlay));
    FrameSurface frame;
    ASSERT_NE(frame.draw(host.displayList(), scale), nullptr) << c.name;
    for (int step = 0; step < 3; ++step) {
      ASSERT_TRUE(host.scroll(host.findType("ScrollView"), {0, 40})) << c.name;
      cairo_surface_t* kept = frame.draw(host.displayList(), scale);
      ASSERT_NE(kept, nullptr) << c.name;
      EXPECT_EQ(worstAgainstFresh(kept, host.displayList(), scale), 0) << c.name << ", step " << step;
      long damaged = 0;
      for (const auto& r : frame.lastChange().damaged) damaged += r.area();
      EXPECT_EQ(double(damaged) > 0.5 * window.width * window.height * scale * scale, c.drawnAgain)
          << c.name << ", step " << step;
    }
  }
}

// Rows whose heights add up to no whole pixel, under a title of a fractional height: the list's far end is
// at a fractional offset.
struct FractionalEndScreen : View<FractionalEndScreen> {
  AnyView body() const {
    std::vector<AnyView> rows;
    for (int i = 0; i < 40; ++i)
      rows.push_back(AnyView(HStack({Text("Dish " + std::to_string(i)), Spacer(), Text("£4.50")}))
                         .frame(std::nullopt, 37.3)
                         .padding(Horizontal, 10)
                         .background(i % 2 ? colors::white : Color::rgb(0.9, 0.95, 1))
                         .clipShape(RoundedRectangle(8, CornerStyle::Continuous)));
    return VStack(
        {.spacing = 0},
        {AnyView(Text("Menu")).frame(std::nullopt, 20.4),
         AnyView(ScrollView(LazyVStack({.spacing = 3.1}, rows).padding(7.7))).background(Color::rgb(0.95, 0.95, 0.9))});
  }
};

// A finger's steps from the top down past the far end and back: every step only moves the kept pixels and draws
// what came into view, the one that stops at the far end too, and the frame is the one a fresh drawing gives;
// also after a first step of a fraction of a pixel (as rows built above the visible part can leave the offset).
TEST(FrameSurface, EveryScrollStepMovesByWholePixelsDownToTheFarEnd) {
  struct Case {
    double grid;   // pixels per point of the screen the tree is shown on
    double scale;  // pixels per point the frame is drawn at
    double firstStep = 0;
  };
  const Case cases[] = {{1, 1}, {1, 3}, {2, 2}, {3, 3}, {3, 3, 13.1}};
  const Size window{240, 420};
  for (const auto& c : cases) {
    SCOPED_TRACE("grid " + std::to_string(c.grid) + ", drawn at " + std::to_string(c.scale) + ", first step " +
                 std::to_string(c.firstStep));
    TestHost host(window, EdgeInsets{});
    host.tree().setPixelsPerPoint(c.grid);
    host.show(FractionalEndScreen{});
    FrameSurface frame;
    if (c.firstStep > 0) ASSERT_TRUE(host.scroll(host.findType("ScrollView"), {0, c.firstStep}));
    ASSERT_NE(frame.draw(host.displayList(), c.scale), nullptr);
    std::vector<Point> steps(40, Point{0, 40});
    steps.push_back({0, -40});
    int reachedTheEnd = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      Node* scroll = host.findType("ScrollView");
      ASSERT_NE(scroll, nullptr);
      const double before = ScrollViewImpl::scrollState(*scroll).offset.y;
      if (!host.scroll(scroll, steps[i])) continue;
      scroll = host.findType("ScrollView");
      const auto state = ScrollViewImpl::scrollState(*scroll);
      const double end = state.contentSize.height - scroll->frame().height();
      // The far end is fractional; the offset stops at it or less than a pixel of the grid past it.
      if (state.offset.y >= end) {
        EXPECT_LT(state.offset.y - end, 1 / c.grid) << "step " << i;
        ++reachedTheEnd;
      }
      cairo_surface_t* kept = frame.draw(host.displayList(), c.scale);
      ASSERT_NE(kept, nullptr);
      EXPECT_EQ(worstAgainstFresh(kept, host.displayList(), c.scale), 0) << "step " << i;
      EXPECT_FALSE(frame.lastChange().whole) << "step " << i;
      EXPECT_TRUE(frame.lastChange().move.has_value())
          << "step " << i << " from " << before << " to " << state.offset.y;
    }
    EXPECT_EQ(reachedTheEnd, 1);
  }
}

// Rows of a list whose content starts at `origin` (points), `height` apart, inside a scroll view's clip.
DisplayList rowsAt(double origin, double height) {
  std::vector<DrawCommand> commands{
      draw::PushClip{.shape = testing::rectShape(0, 0, 120, 300), .scroller = 1, .contentOrigin = {0, origin}}};
  for (int row = 0; row < 400; ++row) {
    const double top = origin + row * height;
    if (top + height < 0 || top > 300) continue;
    commands.push_back(draw::Fill{testing::rectShape(4, top + 1, 112, height - 2),
                                  row % 2 ? Color::rgb(0.2, 0.4, 0.8) : Color::rgb(0.9, 0.5, 0.1)});
  }
  commands.push_back(draw::PopClip{});
  return canvas(120, 300, std::move(commands));
}

// Offsets that rows built above the visible part left with a fraction, and rows of fractional heights, put
// some row edges on whole device pixels only up to rounding: a step of whole pixels still moves every row that
// stays in view, and draws only the strip that came into view.
TEST(FrameSurface, AStepOfWholePixelsMovesRowsWhoseEdgesLieOnPixelsUpToRounding) {
  struct Case {
    double start;  // the content's origin, in points
    double height;
    double scale;
  };
  const Case cases[] = {{-2029.1 - 1.0 / 30, 37.1 + 1.0 / 30, 3},
                        {-0.1, 12.1, 10},
                        {-1000.3, 33.7, 3},
                        {-7.7, 21.1, 2},
                        {-16589.0 - 0.4 / 3, 126.0 + 0.4 / 3, 3}};
  for (const auto& c : cases) {
    FrameSurface frame;
    ASSERT_NE(frame.draw(rowsAt(c.start, c.height), c.scale), nullptr);
    for (int step = 1; step <= 60; ++step) {
      const DisplayList list = rowsAt(c.start - step * 40 / c.scale, c.height);
      cairo_surface_t* kept = frame.draw(list, c.scale);
      ASSERT_NE(kept, nullptr);
      const FrameChange& change = frame.lastChange();
      ASSERT_TRUE(change.move) << "start " << c.start << ", step " << step;
      long damaged = 0;
      for (const auto& r : change.damaged) damaged += r.area();
      // The 40 pixels that came into view and the rows cut at that edge, no more.
      EXPECT_LE(damaged, long(120 * c.scale) * long(40 + 2 * (c.height * c.scale + 4)))
          << "start " << c.start << ", step " << step;
      if (step % 20 == 0) EXPECT_EQ(worstAgainstFresh(kept, list, c.scale), 0) << "start " << c.start;
    }
  }
}

TEST(FrameSurface, DrawsAfreshWhenTheWindowOrItsBackgroundChanges) {
  const DisplayList small = canvas(100, 80, {draw::Fill{testing::rectShape(10, 10, 30, 30), Color::rgb(1, 0, 0)}});
  DisplayList larger = small;
  larger.size = {120, 80};
  DisplayList tinted = small;
  tinted.background = Color::rgb(0, 0, 1);
  FrameSurface frame;
  frame.draw(small, 2);
  for (const DisplayList* next : std::vector<const DisplayList*>{&larger, &tinted, &small}) {
    cairo_surface_t* kept = frame.draw(*next, 2);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(frame.lastChange().whole);
    EXPECT_EQ(worstAgainstFresh(kept, *next, 2), 0);
  }
  // The same list again paints nothing.
  frame.draw(small, 2);
  EXPECT_FALSE(frame.lastChange().whole);
  EXPECT_TRUE(frame.lastChange().damaged.empty());
  EXPECT_EQ(frame.draw(small, 0), nullptr);
}

// A text or a picture counts by the address of its layout or bytes. Each frame's list is made anew after the one
// before is gone (a window's tree frees its list before drawing the next), so an allocator may hand a new
// layout the address of the one last drawn: the surface holds what it compares with until the next frame.
TEST(FrameSurface, HoldsWhatItComparesByAddressUntilTheNextFrame) {
  struct Case {
    const char* name;
    std::function<DrawCommand()> make;
    std::function<std::weak_ptr<const void>(const DrawCommand&)> held;
  };
  const auto pngBytes = [] {
    DisplayList red = canvas(4, 4, {draw::Fill{testing::rectShape(0, 0, 4, 4), Color::rgb(1, 0, 0)}});
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> pixels(CairoPainter().render(red, 1),
                                                                              cairo_surface_destroy);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    cairo_surface_write_to_png_stream(
        pixels.get(),
        [](void* out, const unsigned char* data, unsigned int length) {
          auto* b = static_cast<std::vector<std::uint8_t>*>(out);
          b->insert(b->end(), data, data + length);
          return CAIRO_STATUS_SUCCESS;
        },
        bytes.get());
    return bytes;
  };
  const Case cases[] = {
      {"a text",
       [] {
         return DrawCommand{
             draw::Text{TextLayout::make(AttributedText("one two three"), ParagraphStyle{}, 80.0), Point{10, 10}}};
       },
       [](const DrawCommand& c) { return std::weak_ptr<const void>(std::get<draw::Text>(c).layout); }},
      {"a picture's bytes",
       [&] {
         return DrawCommand{draw::Image{ImageSource{ImageSource::Kind::Bytes, "", pngBytes()}, {{10, 10}, {4, 4}}}};
       },
       [](const DrawCommand& c) { return std::weak_ptr<const void>(std::get<draw::Image>(c).source.bytes); }},
  };
  for (const auto& c : cases) {
    FrameSurface frame;
    std::weak_ptr<const void> held;
    {
      DisplayList list = canvas(100, 60, {c.make()});
      held = c.held(list.commands.front());
      ASSERT_NE(frame.draw(list, 1), nullptr) << c.name;
    }
    EXPECT_FALSE(held.expired()) << c.name << " lives while the next frame is compared with it";
    DisplayList next = canvas(100, 60, {c.make()});
    cairo_surface_t* kept = frame.draw(next, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(worstAgainstFresh(kept, next, 1), 0) << c.name;
    EXPECT_TRUE(held.expired()) << c.name << " is let go once a frame without it is drawn";
  }
}

// A card: an opaque fill clipped to its shape, casting a shadow: of its shape, or (the way every other group
// goes) of the group's own pixels. (What the card holds is drawn straight onto the target on the first way and
// through a layer on the other, which moves text pixels a little; the shadow alone is compared.)
std::vector<DrawCommand> card(const Shape& shape, Point offset, bool throughTheGroup) {
  std::vector<DrawCommand> commands{draw::PushShadow{Color(0, 0, 0, 0.3), 6, offset}};
  // A fill of nothing changes no pixel, but hides the plain shape from the painter.
  if (throughTheGroup) commands.push_back(draw::Fill{testing::rectShape(0, 0, 0, 0), Color(0, 0, 0, 0)});
  commands.push_back(draw::PushClip{shape});
  commands.push_back(draw::Fill{Shape{.rect = shape.rect}, Color::rgb(1, 1, 1)});
  commands.push_back(draw::PopClip{});
  commands.push_back(draw::PopShadow{});
  return commands;
}

TEST(PlainShapeShadow, LooksLikeTheShadowOfTheWholeGroup) {
  struct Case {
    const char* shape;
    Shape outline;
  };
  const Case cases[] = {
      {"rectangle", testing::rectShape(20.25, 18, 120, 60)},
      {"rounded", Shape{.kind = Shape::Kind::RoundedRect, .rect = {{20, 18.5}, {120, 60}}, .cornerRadius = 10}},
      {"continuous", Shape{.kind = Shape::Kind::RoundedRect,
                           .rect = {{20, 18}, {120, 60}},
                           .cornerRadius = 12,
                           .cornerStyle = CornerStyle::Continuous}},
  };
  for (const auto& c : cases)
    for (double scale : {1.0, 3.0})
      for (Point offset : {Point{0, 0}, Point{0, 3}}) {
        const std::size_t misses = ShapeShadowCache::shared().misses(), hits = ShapeShadowCache::shared().hits();
        auto plain = testing::render(canvas(170, 110, card(c.outline, offset, false)), scale);
        auto general = testing::render(canvas(170, 110, card(c.outline, offset, true)), scale);
        EXPECT_EQ(ShapeShadowCache::shared().misses() + ShapeShadowCache::shared().hits(), misses + hits + 1)
            << c.shape;
        EXPECT_LE(worstDifference(plain.surface(), general.surface()), 1) << c.shape << " at " << scale << "x";
        // Drawn again, the mask comes from the cache.
        auto again = testing::render(canvas(170, 110, card(c.outline, offset, false)), scale);
        EXPECT_EQ(worstDifference(plain.surface(), again.surface()), 0) << c.shape;
      }
}

// Every pixel different from its neighbours, so a pixel copied from the wrong place shows.
std::uint32_t patternAt(int x, int y) {
  return 0xff000000u | ((std::uint32_t(y) * 4099u + std::uint32_t(x)) * 2654435761u >> 8);
}

TEST(PixelMove, ShiftsTheAreaAsAWholeAndLeavesTheRest) {
  struct Case {
    const char* move;
    PixelRect area;
    int dx, dy;
  };
  const int width = 90, height = 300;
  const Case cases[] = {
      {"up a pixel", {0, 0, width, height}, 0, -1},
      {"down a pixel", {0, 0, width, height}, 0, 1},
      {"down less than a piece", {5, 20, 80, 280}, 0, 17},
      {"up less than a piece", {5, 20, 80, 280}, 0, -17},
      {"down a long way", {0, 10, width, 290}, 0, 150},
      {"up a long way", {0, 10, width, 290}, 0, -150},
      {"down exactly a piece", {0, 0, width, height}, 0, 64},
      {"left a little", {10, 10, 80, 290}, -3, 0},
      {"right a long way", {0, 0, width, height}, 70, 0},
      {"down and left", {0, 0, width, height}, -4, 9},
      {"farther than the area", {0, 100, width, 200}, 0, 120},
      {"not at all", {0, 0, width, height}, 0, 0},
      {"an area reaching past the surface", {-20, -20, width + 20, height + 20}, 0, -33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.move);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    const int stride = cairo_image_surface_get_stride(surface.get()) / 4;
    auto pixels = [&] { return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get())); };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels()[y * stride + x] = patternAt(x, y);
    cairo_surface_mark_dirty(surface.get());
    movePixels(surface.get(), c.area, c.dx, c.dy);
    cairo_surface_flush(surface.get());
    const PixelRect inside = c.area.intersection({0, 0, width, height});
    long wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const int fromX = x - c.dx, fromY = y - c.dy;
        const bool carried = x >= inside.x0 && x < inside.x1 && y >= inside.y0 && y < inside.y1 && fromX >= inside.x0 &&
                             fromX < inside.x1 && fromY >= inside.y0 && fromY < inside.y1;
        wrong += pixels()[y * stride + x] != (carried ? patternAt(fromX, fromY) : patternAt(x, y));
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace render_frame_surface_tests
}  // namespace platform::ui
