#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/render/Path.h"

namespace platform::ui {

class TextLayout;
class ImageData;
struct DisplayList;

// The drawing commands that layout emits for a painter. Everything is in window points, top-left origin; the
// painter scales to pixels. Push commands nest and are closed by the matching Pop, in stack order.

enum class CornerStyle { Circular, Continuous };

// The outline of a fill, stroke or clip.
struct Shape {
  enum class Kind { Rect, RoundedRect, Ellipse, Capsule, Path };
  Kind kind = Kind::Rect;
  Rect rect{};
  // RoundedRect only; already clamped to half the shorter side.
  double cornerRadius = 0;
  CornerStyle cornerStyle = CornerStyle::Circular;
  // Path only, in window points.
  Path path{};
  FillRule fillRule = FillRule::NonZero;
};

struct GradientStop {
  Color color{};
  double location = 0;  // 0...1 along the gradient line
};

// Start and end are unit points of `bounds` (they may lie outside 0...1).
struct LinearGradient {
  std::vector<GradientStop> stops{};
  UnitPoint startPoint = unit_point::top;
  UnitPoint endPoint = unit_point::bottom;
  Rect bounds{};
};

using Paint = std::variant<Color, LinearGradient>;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
  double lineWidth = 1;
  LineCap lineCap = LineCap::Butt;
  LineJoin lineJoin = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> dash{};
  double dashPhase = 0;
};

struct ImageSource {
  enum class Kind { Asset, Symbol, Url, Bytes };
  Kind kind = Kind::Asset;
  // Asset or symbol name, or the URL.
  std::string name{};
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  // Bytes already decoded off the main thread: what is drawn and measured in their place.
  std::shared_ptr<const ImageData> decoded{};
  friend bool operator==(const ImageSource& a, const ImageSource& b) {
    return a.kind == b.kind && a.name == b.name && a.bytes == b.bytes && a.decoded == b.decoded;
  }
};

// How an image fills its frame: at its own size (centred), scaled to fit or fill keeping its aspect, or
// stretched to the frame.
enum class ContentMode { Original, Fit, Fill, Stretch };

namespace draw {

struct Fill {
  Shape shape{};
  Paint paint{};
};

struct Stroke {
  Shape shape{};
  Paint paint{};
  StrokeStyle style{};
};

// A text laid out by Pango; `origin` is the top-left of the layout's logical box.
struct Text {
  std::shared_ptr<const TextLayout> layout{};
  Point origin{};
};

struct Image {
  ImageSource source{};
  Rect frame{};
  ContentMode mode = ContentMode::Original;
  // Template images are drawn as `tint` masked by the image's alpha.
  bool isTemplate = false;
  Color tint{};
};

struct PushClip {
  Shape shape{};
  bool antialias = true;
  // Set by a scroll view: who it is (any number that stays the same from frame to frame) and where its
  // content's top-left lies now, so a painter that keeps its pixels can move them instead of drawing again.
  std::uintptr_t scroller = 0;
  Point contentOrigin{};
};
struct PopClip {};

// The commands up to the matching PopOpacity are composited as one group at `opacity`.
struct PushOpacity {
  double opacity = 1;
};
struct PopOpacity {};

// The commands up to the matching PopShadow cast one shadow of the group.
struct PushShadow {
  Color color{};
  double radius = 0;
  Point offset{};
};
struct PopShadow {};

// The commands up to PopMask are shown through the alpha of `mask`.
struct PushMask {
  std::shared_ptr<const DisplayList> mask{};
};
struct PopMask {};

// The commands up to the matching PopColorFilter are drawn as one group whose pixels are then changed and
// composited. Invert turns each colour channel c into 1 - c, keeping alpha; Multiply multiplies each channel by
// the colour's, and alpha by its alpha.
struct PushColorFilter {
  enum class Kind { Invert, Multiply };
  Kind kind = Kind::Invert;
  Color color{};  // Multiply only
};
struct PopColorFilter {};

// Applied about `anchor` (window points): translate, then scale, then rotate (radians, clockwise).
struct PushTransform {
  Point translation{};
  double scaleX = 1;
  double scaleY = 1;
  double rotation = 0;
  Point anchor{};
};
struct PopTransform {};

}  // namespace draw

using DrawCommand =
    std::variant<draw::Fill, draw::Stroke, draw::Text, draw::Image, draw::PushClip, draw::PopClip, draw::PushOpacity,
                 draw::PopOpacity, draw::PushShadow, draw::PopShadow, draw::PushMask, draw::PopMask,
                 draw::PushColorFilter, draw::PopColorFilter, draw::PushTransform, draw::PopTransform>;

struct DisplayList {
  Size size{};  // the window, in points
  Color background = Color::rgb(1, 1, 1);
  std::vector<DrawCommand> commands{};

  template <class Command>
  void add(Command c) {
    commands.emplace_back(std::move(c));
  }
};

}  // namespace platform::ui
