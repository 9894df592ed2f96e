#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace render_color_filter_tests {

using testing::canvas;
using testing::Pixel;
using testing::rectShape;
using testing::render;

using Kind = draw::PushColorFilter::Kind;

const Color kClear = Color::rgb(0, 0, 0, 0);
// 64, 128, 192 in eight bits.
const Color kFill = Color::hex(0x4080C0);

// The premultiplied pixel as stored, channels 0...255.
struct Stored {
  int a, r, g, b;
  friend bool operator==(const Stored&, const Stored&) = default;
};
std::ostream& operator<<(std::ostream& out, const Stored& s) {
  return out << "(a " << s.a << ", r " << s.r << ", g " << s.g << ", b " << s.b << ")";
}
Stored stored(const testing::Rendered& out, int x, int y) {
  cairo_surface_t* s = out.surface();
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

std::vector<DrawCommand> filtered(std::vector<draw::PushColorFilter> filters, Color fill) {
  std::vector<DrawCommand> commands;
  // The first filter is the outermost, so the last one applies first.
  for (const auto& f : filters) commands.push_back(f);
  commands.push_back(draw::Fill{rectShape(0, 0, 10, 10), fill});
  for (std::size_t i = 0; i < filters.size(); ++i) commands.push_back(draw::PopColorFilter{});
  return commands;
}

TEST(CairoPainterColorFilter, ChangesTheGroupsPixelsExactly) {
  struct Case {
    const char* name;
    std::vector<draw::PushColorFilter> filters;
    Color fill;
    Stored expected;
  };
  const draw::PushColorFilter invert{Kind::Invert};
  const draw::PushColorFilter quarterHalf{Kind::Multiply, Color::rgb(0.25, 0.5, 1)};
  const draw::PushColorFilter halfAlpha{Kind::Multiply, Color::rgb(1, 0.5, 1, 0.5)};
  const Case cases[] = {
      {"invert", {invert}, kFill, {255, 191, 127, 63}},
      {"multiply", {quarterHalf}, kFill, {255, 16, 64, 192}},
      // Invert first (the inner filter), then multiply: 191 / 4, 127 / 2, 63.
      {"invert then multiply", {quarterHalf, invert}, kFill, {255, 48, 64, 63}},
      // Multiply first, then invert: 255 - 16, 255 - 64, 255 - 192.
      {"multiply then invert", {invert, quarterHalf}, kFill, {255, 239, 191, 63}},
      // A multiply by a translucent colour scales alpha and, premultiplied, the channels with it.
      {"translucent multiply", {halfAlpha}, kFill, {128, 32, 32, 96}},
      // A translucent fill (alpha 102) inverts within its own alpha.
      {"invert keeps alpha", {invert}, Color::rgb(1, 0, 0, 0.4), {102, 0, 102, 102}},
  };
  for (const auto& c : cases) {
    DisplayList list = canvas(20, 20, filtered(c.filters, c.fill));
    list.background = kClear;
    auto out = render(list);
    EXPECT_EQ(stored(out, 5, 5), c.expected) << c.name;
    EXPECT_EQ(stored(out, 15, 15), (Stored{0, 0, 0, 0})) << c.name << ": outside the group stays clear";
  }
}

TEST(CairoPainterColorFilter, ComposesOverWhatIsBehindAndLeavesItAlone) {
  // Black inverted is white; over a red backdrop that shows only where the group drew.
  auto out = render(canvas(20, 20,
                           {draw::Fill{rectShape(0, 0, 20, 20), Color::rgb(1, 0, 0)}, draw::PushColorFilter{},
                            draw::Fill{rectShape(0, 0, 10, 20), Color::rgb(0, 0, 0)}, draw::PopColorFilter{}}));
  EXPECT_EQ(stored(out, 5, 5), (Stored{255, 255, 255, 255}));
  EXPECT_EQ(stored(out, 15, 5), (Stored{255, 255, 0, 0}));
}

TEST(CairoPainterColorFilter, FollowsTransformsAndClipsAtEveryScale) {
  // The group is moved by (5, 5) and clipped to (0, 0, 10, 10) of the moved space, so it covers 5...15.
  std::vector<DrawCommand> commands{draw::PushTransform{.translation = {5, 5}},
                                    draw::PushClip{rectShape(0, 0, 10, 10)},
                                    draw::PushColorFilter{Kind::Multiply, Color::rgb(0.25, 0.5, 1)},
                                    draw::PushColorFilter{},
                                    draw::Fill{rectShape(-5, -5, 30, 30), kFill},
                                    draw::PopColorFilter{},
                                    draw::PopColorFilter{},
                                    draw::PopClip{},
                                    draw::PopTransform{}};
  for (double scale : {1.0, 2.0, 3.0}) {
    auto out = render(canvas(20, 20, commands), scale);
    auto at = [&](double x, double y) { return stored(out, int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(5, 5), (Stored{255, 48, 64, 63})) << "scale " << scale;
    EXPECT_EQ(at(14.9, 14.9), (Stored{255, 48, 64, 63})) << "scale " << scale;
    EXPECT_EQ(at(4.9, 10), (Stored{255, 255, 255, 255})) << "scale " << scale << ": left of the clip";
    EXPECT_EQ(at(10, 15.1), (Stored{255, 255, 255, 255})) << "scale " << scale << ": below the clip";
  }
}

TEST(CairoPainterColorFilter, WorksInsideOtherGroups) {
  // Inside a shadow (whose group is recorded) and under a half opacity.
  std::vector<DrawCommand> commands{draw::PushOpacity{0.5},  draw::PushShadow{kClear, 0, {}},
                                    draw::PushColorFilter{}, draw::Fill{rectShape(0, 0, 10, 10), Color::rgb(1, 1, 1)},
                                    draw::PopColorFilter{},  draw::PopShadow{},
                                    draw::PopOpacity{}};
  auto out = render(canvas(20, 20, commands), 2);
  // White inverted is black, at half opacity over white.
  const Pixel p = out.at(10, 10);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.r, p.b);
  EXPECT_EQ(stored(out, 30, 30), (Stored{255, 255, 255, 255}));
}

TEST(CairoPainterColorFilter, UnclosedAndStrayPopsAreHarmless) {
  auto out = render(canvas(
      20, 20,
      {draw::PopColorFilter{}, draw::PushColorFilter{}, draw::Fill{rectShape(0, 0, 10, 10), Color::rgb(0, 0, 0)}}));
  EXPECT_EQ(stored(out, 5, 5), (Stored{255, 255, 255, 255}));
  EXPECT_EQ(stored(out, 15, 15), (Stored{255, 255, 255, 255}));
}

// The filters draw only: a view keeps its frame and so do its neighbours.
struct Row : View<Row> {
  explicit Row(bool filtered) : filtered(filtered) {}
  bool filtered;
  AnyView body() const {
    AnyView middle = Text("Filtered").padding(4);
    if (filtered) middle = middle.colorInvert().colorMultiply(Color::rgb(1, 0.5, 0));
    return VStack({Text("Above"), middle.accessibilityIdentifier("middle"), Text("Below")});
  }
};

TEST(ColorFilterModifiers, LeaveLayoutUnchangedAndReachTheDisplayList) {
  TestHost plain{AnyView(Row(false))};
  TestHost filtered{AnyView(Row(true))};
  EXPECT_EQ(plain.findIdentifier("middle")->frame(), filtered.findIdentifier("middle")->frame());
  for (const char* text : {"Above", "Filtered", "Below"})
    EXPECT_EQ(plain.findText(text)->frame(), filtered.findText(text)->frame()) << text;

  int multiplies = 0, inverts = 0, pops = 0;
  for (const auto& command : filtered.displayList().commands) {
    if (const auto* push = std::get_if<draw::PushColorFilter>(&command)) {
      // The multiply is outside, so it opens first and applies last.
      if (push->kind == Kind::Multiply) {
        EXPECT_EQ(inverts, 0);
        EXPECT_EQ(push->color, Color::rgb(1, 0.5, 0));
        ++multiplies;
      } else {
        ++inverts;
      }
    }
    if (std::holds_alternative<draw::PopColorFilter>(command)) ++pops;
  }
  EXPECT_EQ((std::vector{multiplies, inverts, pops}), (std::vector{1, 1, 2}));
}

}  // namespace render_color_filter_tests
}  // namespace platform::ui
