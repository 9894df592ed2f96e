#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/ui/text/TextLayout.h"
#include "tests/platform/ui/RenderSupport.h"

namespace platform::ui {
namespace render_painter_tests {

using testing::canvas;
using testing::Pixel;
using testing::rectShape;
using testing::render;

const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const Color kBlack = Color::rgb(0, 0, 0);

bool isWhite(Pixel p) { return p.r > 245 && p.g > 245 && p.b > 245; }
bool isDark(Pixel p) { return p.r < 30 && p.g < 30 && p.b < 30; }
::testing::AssertionResult near(Pixel p, int r, int g, int b, int tolerance = 4) {
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not near (" << r
                                       << ", " << g << ", " << b << ")";
}

TEST(CairoPainterPaint, FillsBlendColoursWithTheirAlpha) {
  auto out = render(canvas(20, 20, {draw::Fill{rectShape(0, 0, 20, 20), kRed.opacity(0.5)}}));
  EXPECT_TRUE(near(out.at(10, 10), 255, 128, 128));
}

TEST(CairoPainterPaint, LinearGradientFollowsUnitPointsOutsideTheShape) {
  struct Case {
    UnitPoint start, end;
    int row;
    int gray;
  };
  // Black to white down a 30-point-high rect; a gradient line from -1 to 2 spans -30...60.
  const Case cases[] = {
      {{0.5, -1}, {0.5, 2}, 0, 86},      {{0.5, -1}, {0.5, 2}, 15, 129}, {{0.5, -1}, {0.5, 2}, 29, 169},
      {{0.5, 0}, {0.5, 1}, 0, 4},        {{0.5, 0}, {0.5, 1}, 29, 251},  {{0.5, 0.5}, {0.5, 0.6}, 5, 0},
      {{0.5, 0.5}, {0.5, 0.6}, 25, 255},
  };
  for (const auto& c : cases) {
    LinearGradient gradient{{{kBlack, 0}, {Color::rgb(1, 1, 1), 1}}, c.start, c.end, {{0, 0}, {20, 30}}};
    auto out = render(canvas(20, 30, {draw::Fill{rectShape(0, 0, 20, 30), gradient}}));
    EXPECT_TRUE(near(out.at(10, c.row), c.gray, c.gray, c.gray, 3))
        << "start y " << c.start.y << ", end y " << c.end.y << ", row " << c.row;
  }
}

Shape polyline(std::initializer_list<Point> points) {
  Shape s{.kind = Shape::Kind::Path};
  bool first = true;
  for (Point p : points) {
    first ? s.path.move(p) : s.path.line(p);
    first = false;
  }
  return s;
}

TEST(CairoPainterStroke, CapsReachPastTheEndOnlyWhenAsked) {
  struct Case {
    LineCap cap;
    int x, y;
    bool dark;
  };
  // A line from (10, 10) to (30, 10), 6 wide.
  const Case cases[] = {
      {LineCap::Butt, 31, 10, false},  {LineCap::Square, 31, 10, true}, {LineCap::Round, 31, 10, true},
      {LineCap::Square, 32, 12, true}, {LineCap::Round, 32, 12, false}, {LineCap::Butt, 29, 12, true},
  };
  for (const auto& c : cases) {
    auto out = render(canvas(40, 20, {draw::Stroke{polyline({{10, 10}, {30, 10}}), kBlack, {6, c.cap}}}));
    EXPECT_EQ(isDark(out.at(c.x, c.y)), c.dark) << "cap " << int(c.cap) << " at " << c.x << ", " << c.y;
    EXPECT_EQ(isWhite(out.at(c.x, c.y)), !c.dark) << "cap " << int(c.cap) << " at " << c.x << ", " << c.y;
  }
}

TEST(CairoPainterStroke, JoinsAndMiterLimitShapeTheCorner) {
  struct Case {
    LineJoin join;
    double miterLimit;
    bool tipDrawn;
  };
  // A sharp peak at (30, 10), 6 wide: a miter reaches up to y 4.6, a bevel or round join stops near y 7.
  const Case cases[] = {
      {LineJoin::Miter, 10, true},
      {LineJoin::Bevel, 10, false},
      {LineJoin::Round, 10, false},
      {LineJoin::Miter, 1.5, false},
  };
  for (const auto& c : cases) {
    StrokeStyle style{.lineWidth = 6, .lineJoin = c.join, .miterLimit = c.miterLimit};
    auto out = render(canvas(60, 50, {draw::Stroke{polyline({{10, 40}, {30, 10}, {50, 40}}), kBlack, style}}));
    EXPECT_EQ(isDark(out.at(30, 6)), c.tipDrawn) << "join " << int(c.join) << ", limit " << c.miterLimit;
  }
}

TEST(CairoPainterStroke, WidthAndDashes) {
  auto wide = render(canvas(40, 20, {draw::Stroke{polyline({{0, 10}, {40, 10}}), kBlack, {.lineWidth = 10}}}));
  auto thin = render(canvas(40, 20, {draw::Stroke{polyline({{0, 10}, {40, 10}}), kBlack, {.lineWidth = 1}}}));
  EXPECT_TRUE(isDark(wide.at(20, 13)));
  EXPECT_TRUE(isWhite(thin.at(20, 13)));

  StrokeStyle dashed{.lineWidth = 4, .dash = {5, 5}};
  auto out = render(canvas(40, 20, {draw::Stroke{polyline({{0, 10}, {40, 10}}), kBlack, dashed}}));
  EXPECT_TRUE(isDark(out.at(2, 10)));
  EXPECT_TRUE(isWhite(out.at(7, 10)));
  // A negative dash length is no pattern; the line is drawn solid instead of failing.
  StrokeStyle broken{.lineWidth = 4, .dash = {5, -1}};
  auto solid = render(canvas(40, 20, {draw::Stroke{polyline({{0, 10}, {40, 10}}), kBlack, broken}}));
  EXPECT_TRUE(isDark(solid.at(7, 10)));
}

TEST(CairoPainterCorners, RadiusIsClampedToHalfTheShorterSide) {
  Shape huge{.kind = Shape::Kind::RoundedRect, .rect = {{10, 10}, {100, 40}}, .cornerRadius = 1000};
  Shape capsule{.kind = Shape::Kind::Capsule, .rect = {{10, 10}, {100, 40}}};
  auto a = render(canvas(120, 60, {draw::Fill{huge, kBlack}}));
  auto b = render(canvas(120, 60, {draw::Fill{capsule, kBlack}}));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      ASSERT_TRUE(near(a.at(x, y), b.at(x, y).r, b.at(x, y).g, b.at(x, y).b, 0)) << x << ", " << y;
  EXPECT_TRUE(isWhite(a.at(11, 11)));
  EXPECT_TRUE(isDark(a.at(60, 11)));
  EXPECT_TRUE(isDark(a.at(11, 30)));
}

TEST(CairoPainterCorners, ContinuousCornersBendEarlierAndStillMeetTheSides) {
  auto corner = [](CornerStyle style, Size size, double radius) {
    Shape s{.kind = Shape::Kind::RoundedRect, .rect = {{0, 0}, size}, .cornerRadius = radius, .cornerStyle = style};
    return render(canvas(size.width, size.height, {draw::Fill{s, kBlack}}));
  };
  // Just past where a circular corner of radius 20 ends, a continuous one is still curving away.
  auto circular = corner(CornerStyle::Circular, {200, 100}, 20);
  auto continuous = corner(CornerStyle::Continuous, {200, 100}, 20);
  EXPECT_EQ(circular.at(22, 0).a, 255);
  EXPECT_LT(continuous.at(22, 0).r + 0, 255);
  EXPECT_GT(continuous.at(22, 0).r, circular.at(22, 0).r);
  EXPECT_TRUE(isDark(continuous.at(40, 0)));

  // A 50-high button with radius 25: the long corner is shortened, and the shape still spans the whole box.
  auto button = corner(CornerStyle::Continuous, {120, 50}, 25);
  EXPECT_TRUE(isWhite(button.at(0, 0)));
  EXPECT_TRUE(isWhite(button.at(119, 49)));
  EXPECT_TRUE(isDark(button.at(0, 25)));
  EXPECT_TRUE(isDark(button.at(119, 24)));
  EXPECT_TRUE(isDark(button.at(60, 0)));
  EXPECT_TRUE(isDark(button.at(60, 49)));
}

TEST(CairoPainterClip, NestedClipsIntersectAndEndWithTheirPop) {
  auto out = render(canvas(60, 60,
                           {draw::PushClip{rectShape(0, 0, 30, 30)}, draw::PushClip{rectShape(20, 20, 30, 30)},
                            draw::Fill{rectShape(0, 0, 60, 60), kBlack}, draw::PopClip{}, draw::PopClip{},
                            draw::Fill{rectShape(50, 50, 10, 10), kRed}}));
  EXPECT_TRUE(isDark(out.at(25, 25)));
  EXPECT_TRUE(isWhite(out.at(10, 10)));
  EXPECT_TRUE(isWhite(out.at(40, 40)));
  EXPECT_TRUE(near(out.at(55, 55), 255, 0, 0));
}

TEST(CairoPainterClip, AntialiasedEdgesCoverPartly) {
  for (bool antialias : {true, false}) {
    auto out = render(canvas(20, 20,
                             {draw::PushClip{rectShape(10.5, 0, 10, 20), antialias},
                              draw::Fill{rectShape(0, 0, 20, 20), kBlack}, draw::PopClip{}}));
    const int edge = out.at(10, 5).r;
    if (antialias)
      EXPECT_NEAR(edge, 128, 20);
    else
      EXPECT_TRUE(edge == 0 || edge == 255) << edge;
  }
}

TEST(CairoPainterClip, WhatReachesIntoTheClipIsDrawnAndTheRestSkipped) {
  ParagraphStyle style{.font = Font::system(20), .color = kBlack};
  auto layout = TextLayout::make("Hello", style, std::nullopt);
  // A scroll view's clip over rows 20...40; each command lies partly or wholly outside it.
  auto out = render(canvas(200, 60,
                           {draw::PushClip{rectShape(0, 20, 200, 20)}, draw::Fill{rectShape(0, 0, 20, 25), kRed},
                            draw::Stroke{polyline({{40, 0}, {40, 21}}), kBlue, {.lineWidth = 4}},
                            draw::Text{layout, {60, 38 - layout->size().height / 2}},
                            draw::Fill{rectShape(150, 45, 20, 10), kBlack}, draw::PopClip{}}));
  EXPECT_TRUE(near(out.at(10, 22), 255, 0, 0));
  EXPECT_TRUE(isWhite(out.at(10, 18)));
  EXPECT_TRUE(near(out.at(40, 20), 0, 0, 255, 40));
  int inked = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 60; x < 60 + int(layout->size().width); ++x) inked += isWhite(out.at(x, y)) ? 0 : 1;
  EXPECT_GT(inked, 10) << "the text's top half shows";
  EXPECT_TRUE(isWhite(out.at(160, 50)));
}

TEST(CairoPainterClip, RoundedClipCutsTheCorners) {
  Shape circle{.kind = Shape::Kind::Ellipse, .rect = {{0, 0}, {40, 40}}};
  auto out =
      render(canvas(40, 40, {draw::PushClip{circle}, draw::Fill{rectShape(0, 0, 40, 40), kBlack}, draw::PopClip{}}));
  EXPECT_TRUE(isWhite(out.at(2, 2)));
  EXPECT_TRUE(isDark(out.at(20, 20)));
}

TEST(CairoPainterGroups, OpacityAppliesToTheGroupAsAWhole) {
  auto out = render(canvas(40, 20,
                           {draw::PushOpacity{0.5}, draw::Fill{rectShape(0, 0, 30, 20), kBlack},
                            draw::Fill{rectShape(10, 0, 30, 20), kBlack}, draw::PopOpacity{}}));
  EXPECT_TRUE(near(out.at(5, 10), 128, 128, 128, 2));
  EXPECT_TRUE(near(out.at(20, 10), 128, 128, 128, 2));
}

TEST(CairoPainterGroups, ShadowsFollowColourOffsetAndRadius) {
  auto shadowed = [](Color color, double radius, double scale) {
    return render(canvas(60, 60,
                         {draw::PushShadow{color, radius, {10, 10}}, draw::Fill{rectShape(10, 10, 20, 20), kRed},
                          draw::PopShadow{}}),
                  scale);
  };
  auto sharp = shadowed(kBlack, 0, 1);
  EXPECT_TRUE(near(sharp.at(15, 15), 255, 0, 0)) << "the shape stays above its shadow";
  EXPECT_TRUE(isDark(sharp.at(35, 35)));
  EXPECT_TRUE(isWhite(sharp.at(45, 45)));

  auto faint = shadowed(kBlack.opacity(0.5), 0, 1);
  EXPECT_TRUE(near(faint.at(35, 35), 128, 128, 128, 2));

  auto soft = shadowed(kBlack, 10, 1);
  const Pixel inside = soft.at(35, 35), outside = soft.at(42, 30);
  EXPECT_FALSE(isDark(inside));
  EXPECT_FALSE(isWhite(inside));
  EXPECT_FALSE(isWhite(outside)) << "the blur spreads past the shadow's edge";
  EXPECT_GT(outside.r, inside.r);

  auto doubled = shadowed(kBlack, 0, 2);
  EXPECT_TRUE(isDark(doubled.at(70, 70))) << "the offset is in points";
  EXPECT_TRUE(isWhite(doubled.at(90, 90)));
}

TEST(CairoPainterGroups, ShadowOfAGroupReachingPastTheWindowIsTheSameWhereItShows) {
  const std::vector<DrawCommand> commands = {draw::PushShadow{kBlack, 12, {6, 8}},
                                             draw::Fill{rectShape(10, 10, 30, 400), kRed}, draw::PopShadow{}};
  auto tall = render(canvas(80, 500, commands));
  auto cut = render(canvas(80, 60, commands));
  int worst = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const Pixel a = tall.at(x, y), b = cut.at(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    }
  EXPECT_LE(worst, 1);
  EXPECT_FALSE(isWhite(cut.at(45, 55))) << "the shadow shows to the right of the shape";
}

// A square SVG picture filling its frame, red and opaque.
ImageSource redSquarePicture() {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                          R"(<rect width="10" height="10" fill="#FF0000"/></svg>)";
  return {ImageSource::Kind::Bytes, "", std::make_shared<std::vector<std::uint8_t>>(svg.begin(), svg.end())};
}

// A shadowed bar holding a faded button, a clipped one, a masked one, a tinted icon: what a shadowed group holds
// is drawn with it, however its inner groups are composited.
TEST(CairoPainterGroups, GroupsInsideAShadowAreDrawn) {
  auto wholeCanvas = std::make_shared<DisplayList>(canvas(60, 60, {draw::Fill{rectShape(0, 0, 60, 60), kBlack}}));
  const draw::Fill redBox{rectShape(10, 40, 20, 10), kRed};
  const draw::Image tintedIcon{redSquarePicture(), {{10, 40}, {20, 10}}, ContentMode::Stretch, true, kRed};
  struct Case {
    const char* what;
    std::vector<DrawCommand> inner;
  };
  const Case cases[] = {
      {"faded", {draw::PushOpacity{0.5}, redBox, draw::PopOpacity{}}},
      {"clipped", {draw::PushClip{rectShape(0, 0, 60, 60)}, redBox, draw::PopClip{}}},
      {"opaque group", {draw::PushOpacity{1}, redBox, draw::PopOpacity{}}},
      {"masked", {draw::PushMask{wholeCanvas}, redBox, draw::PopMask{}}},
      {"template picture", {tintedIcon}},
      {"faded template picture", {draw::PushOpacity{0.5}, tintedIcon, draw::PopOpacity{}}},
      {"colour filtered",
       {draw::PushColorFilter{draw::PushColorFilter::Kind::Multiply, Color::rgb(1, 1, 1)}, redBox,
        draw::PopColorFilter{}}},
      {"shadowed", {draw::PushShadow{kBlack.opacity(0.1), 2, {}}, redBox, draw::PopShadow{}}},
      {"shadowed and masked",
       {draw::PushShadow{kBlack.opacity(0.1), 2, {}}, draw::PushMask{wholeCanvas}, redBox, draw::PopMask{},
        draw::PopShadow{}}},
  };
  for (double scale : {1.0, 2.0})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(int(scale)));
      std::vector<DrawCommand> commands{draw::PushShadow{kBlack.opacity(0.1), 4, {}},
                                        draw::Fill{rectShape(0, 0, 60, 30), kBlue}};
      commands.insert(commands.end(), c.inner.begin(), c.inner.end());
      commands.push_back(draw::PopShadow{});
      auto out = render(canvas(60, 60, std::move(commands)), scale);
      EXPECT_TRUE(near(out.at(int(5 * scale), int(5 * scale)), 0, 0, 255)) << "the bar itself";
      const Pixel inside = out.at(int(20 * scale), int(45 * scale));
      EXPECT_TRUE(inside.r > 200 && inside.g < 160 && inside.b < 160)
          << "what the inner group holds: (" << inside.r << ", " << inside.g << ", " << inside.b << ")";
    }
}

TEST(CairoPainterGroups, ClearShadowDrawsOnlyTheShape) {
  auto out = render(canvas(60, 60,
                           {draw::PushShadow{Color::rgb(0, 0, 0, 0), 5, {10, 10}},
                            draw::Fill{rectShape(10, 10, 20, 20), kRed}, draw::PopShadow{}}));
  EXPECT_TRUE(isWhite(out.at(35, 35)));
  EXPECT_TRUE(near(out.at(15, 15), 255, 0, 0));
}

TEST(CairoPainterGroups, MaskShowsContentThroughTheMaskAlpha) {
  auto mask = std::make_shared<DisplayList>(canvas(40, 40));
  mask->add(draw::Fill{Shape{.kind = Shape::Kind::Ellipse, .rect = {{0, 0}, {40, 40}}}, kBlack});
  auto out =
      render(canvas(40, 40, {draw::PushMask{mask}, draw::Fill{rectShape(0, 0, 40, 40), kBlue}, draw::PopMask{}}));
  EXPECT_TRUE(near(out.at(20, 20), 0, 0, 255));
  EXPECT_TRUE(isWhite(out.at(1, 1)));
}

TEST(CairoPainterGroups, TransformsMoveScaleAndRotateAboutTheAnchor) {
  struct Case {
    draw::PushTransform transform;
    int x, y;
  };
  // A 10 x 10 square at (10, 10); the probe is where its moved centre lands.
  const Case cases[] = {
      {{.translation = {20, 0}}, 35, 15},
      {{.scaleX = 2, .scaleY = 2, .anchor = {10, 10}}, 28, 28},
      {{.rotation = M_PI / 2, .anchor = {10, 10}}, 5, 15},
  };
  for (const auto& c : cases) {
    auto out =
        render(canvas(50, 50, {c.transform, draw::Fill{rectShape(10, 10, 10, 10), kBlack}, draw::PopTransform{}}));
    EXPECT_TRUE(isDark(out.at(c.x, c.y))) << c.x << ", " << c.y;
  }
  // A zero scale hides the content without breaking what follows.
  auto out = render(canvas(50, 50,
                           {draw::PushTransform{.scaleX = 0, .scaleY = 0}, draw::Fill{rectShape(0, 0, 50, 50), kBlack},
                            draw::PopTransform{}, draw::Fill{rectShape(40, 40, 10, 10), kRed}}));
  EXPECT_TRUE(isWhite(out.at(20, 20)));
  EXPECT_TRUE(near(out.at(45, 45), 255, 0, 0));
}

TEST(CairoPainterGroups, UnbalancedCommandsDrawWhatTheyCan) {
  auto out = render(
      canvas(20, 20,
             {draw::PopClip{}, draw::PopShadow{}, draw::PushOpacity{1}, draw::PushShadow{kBlack, 2, {}},
              draw::PushClip{rectShape(0, 0, 10, 20)}, draw::PopMask{}, draw::Fill{rectShape(0, 0, 20, 20), kRed}}));
  EXPECT_TRUE(near(out.at(5, 10), 255, 0, 0));
  EXPECT_FALSE(near(out.at(15, 10), 255, 0, 0));
}

TEST(CairoPainterScale, PointsBecomeScaledPixels) {
  for (double scale : {1.0, 2.0, 3.0}) {
    auto out = render(canvas(10, 10, {draw::Fill{rectShape(1, 1, 1, 1), kBlack}}), scale);
    const int s = int(scale);
    ASSERT_EQ(out.width(), 10 * s);
    ASSERT_EQ(out.height(), 10 * s);
    EXPECT_TRUE(isDark(out.at(s, s)));
    EXPECT_TRUE(isDark(out.at(2 * s - 1, 2 * s - 1)));
    EXPECT_TRUE(isWhite(out.at(s - 1, s)));
    EXPECT_TRUE(isWhite(out.at(2 * s, s)));
  }
  EXPECT_EQ(CairoPainter().render(canvas(10, 10), 0), nullptr);
  EXPECT_EQ(CairoPainter().render(canvas(0, 10), 1), nullptr);
}

// Counts the rows where at least 80 % of the text's width is red: underline and strike-through lines.
int redLineRows(const testing::Rendered& out, int width) {
  int rows = 0;
  for (int y = 0; y < out.height(); ++y) {
    int red = 0;
    for (int x = 0; x < width; ++x) red += near(out.at(x, y), 255, 0, 0, 60) ? 1 : 0;
    rows += red >= width * 8 / 10 ? 1 : 0;
  }
  return rows;
}

TEST(CairoPainterText, DecorationLinesUseTheTextColour) {
  struct Case {
    bool underline, strikethrough;
    int minRows, maxRows;
  };
  const Case cases[] = {{false, false, 0, 0}, {true, false, 1, 3}, {false, true, 1, 3}, {true, true, 2, 6}};
  for (const auto& c : cases) {
    ParagraphStyle style{
        .font = Font::system(20), .color = kRed, .underline = c.underline, .strikethrough = c.strikethrough};
    auto layout = TextLayout::make("Hello world", style, std::nullopt);
    auto out = render(canvas(200, 40, {draw::Text{layout, {0, 5}}}));
    const int rows = redLineRows(out, int(layout->size().width));
    EXPECT_GE(rows, c.minRows) << c.underline << c.strikethrough;
    EXPECT_LE(rows, c.maxRows) << c.underline << c.strikethrough;
  }
}

TEST(CairoPainterText, GlyphsLandInsideTheLayoutBox) {
  ParagraphStyle style{.font = Font::system(17), .color = kBlack};
  auto layout = TextLayout::make("Wrapped text keeps to its width", style, 80.0);
  ASSERT_GT(layout->lineCount(), 1);
  auto out = render(canvas(200, 200, {draw::Text{layout, {10, 10}}}));
  int inked = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      if (isWhite(out.at(x, y))) continue;
      ++inked;
      const bool inBox = x >= 8 && x < 10 + layout->size().width + 2 && y >= 8 && y < 10 + layout->size().height + 2;
      outside += inBox ? 0 : 1;
    }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(outside, 0);
}

}  // namespace render_painter_tests
}  // namespace platform::ui
