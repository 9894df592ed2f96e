#include "platform/ui/render/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/ui/text/TextLayout.h"

namespace platform::ui {

PixelRect PixelRect::intersection(const PixelRect& o) const {
  PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelRect{} : r;
}

namespace {

// Device pixels every antialiased edge may reach past its geometry.
constexpr double kEdgeSlack = 2;
// How far ahead in the earlier frame a command is looked for; past it, it counts as new.
constexpr std::size_t kMatchWindow = 4096;
// Past this many damaged rectangles they are drawn as the one around them all.
constexpr std::size_t kMostDamagedRects = 12;

class Hash {
public:
  void word(std::uint64_t w) {
    h_ = (h_ ^ w) * 0xff51afd7ed558ccdull;
    h_ ^= h_ >> 32;
  }
  void number(double v) { word(std::uint64_t(std::llround(v * 1024))); }
  void point(Point p) { number(p.x), number(p.y); }
  void rect(const Rect& r) { point(r.origin), number(r.size.width), number(r.size.height); }
  void color(const Color& c) { number(c.red), number(c.green), number(c.blue), number(c.alpha); }
  void text(const std::string& s) {
    word(s.size());
    for (std::size_t i = 0; i < s.size(); i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, s.data() + i, std::min<std::size_t>(8, s.size() - i));
      word(w);
    }
  }
  std::uint64_t value() const { return h_; }

private:
  std::uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

Rect boundsOfShape(const Shape& shape) {
  if (shape.kind != Shape::Kind::Path) return shape.rect;
  if (shape.path.empty()) return {};
  double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  auto grow = [&](Point p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  };
  for (const auto& e : shape.path.elements) grow(e.p1), grow(e.p2), grow(e.p3);
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect grownBy(const Rect& r, double by) {
  return {{r.minX() - by, r.minY() - by}, {r.width() + 2 * by, r.height() + 2 * by}};
}

// Larger than any window, and still far from the limits of a pixel rectangle.
const Rect kWholePlane{{-1e7, -1e7}, {2e7, 2e7}};

// How far past what a group draws its shadows reach on each side, in device pixels: a shadow is the group's
// blurred copy moved by its offset.
struct Spread {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool none() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  Spread& operator+=(const Spread& o) {
    left += o.left, top += o.top, right += o.right, bottom += o.bottom;
    return *this;
  }
};

Rect grownBy(const Rect& r, const Spread& by) {
  return {{r.minX() - by.left, r.minY() - by.top}, {r.width() + by.left + by.right, r.height() + by.top + by.bottom}};
}

// Walks a display list keeping the groups open around each command: what they add to its hash, the matrix,
// the clip and the reach of the shadows around it.
class Digester {
public:
  Digester(FrameDigest& out, double scale, const ImageProvider& images) : out_(out), images_(images) {
    cairo_matrix_init_scale(&matrix_, scale, scale);
    clip_ = {{0, 0}, {out.size.width * scale, out.size.height * scale}};
  }

  void run(const std::vector<DrawCommand>& commands) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      at_ = i;
      index_ = int(commands[i].index());
      std::visit([this](const auto& command) { apply(command); }, commands[i]);
    }
  }

  // The hash of a mask's own commands, in the positions they would take here.
  std::uint64_t hashOfCommands(const std::vector<DrawCommand>& commands) {
    Hash h;
    for (const auto& c : commands) {
      h.word(c.index());
      std::visit([&](const auto& command) { own(h, command); }, c);
    }
    return h.value();
  }

private:
  struct Open {
    int kind;  // the DrawCommand index of the push
    std::uint64_t context;
    cairo_matrix_t matrix;
    Rect clip;
    Rect groupClip;
    Spread reach;
    Point shift;
    int scroll;
    bool plain;
    bool solid;
    bool boxClip;
    std::size_t shadows;
  };
  // An open shadowed group: the clip around it and how far its shadow reaches.
  struct ShadowLevel {
    Rect clip;
    Spread reach;
  };

  Point relative(Point p) const { return p - shift_; }

  void shape(Hash& h, const Shape& s) const {
    h.word(std::uint64_t(s.kind));
    h.rect(s.rect.offsetBy(Point{} - shift_));
    h.number(s.cornerRadius), h.word(std::uint64_t(s.cornerStyle)), h.word(std::uint64_t(s.fillRule));
    for (const auto& e : s.path.elements) {
      h.word(std::uint64_t(e.op));
      h.point(relative(e.p1)), h.point(relative(e.p2)), h.point(relative(e.p3));
    }
  }
  void paint(Hash& h, const Paint& p) const {
    if (const auto* c = std::get_if<Color>(&p)) return h.color(*c);
    const auto& g = std::get<LinearGradient>(p);
    for (const auto& stop : g.stops) h.color(stop.color), h.number(stop.location);
    h.number(g.startPoint.x), h.number(g.startPoint.y), h.number(g.endPoint.x), h.number(g.endPoint.y);
    h.rect(g.bounds.offsetBy(Point{} - shift_));
  }

  void own(Hash& h, const draw::Fill& c) const { shape(h, c.shape), paint(h, c.paint); }
  void own(Hash& h, const draw::Stroke& c) const {
    shape(h, c.shape), paint(h, c.paint);
    h.number(c.style.lineWidth), h.word(std::uint64_t(c.style.lineCap)), h.word(std::uint64_t(c.style.lineJoin));
    h.number(c.style.miterLimit), h.number(c.style.dashPhase);
    for (double d : c.style.dash) h.number(d);
  }
  void own(Hash& h, const draw::Text& c) const {
    out_.held.push_back(c.layout);
    h.word(reinterpret_cast<std::uintptr_t>(c.layout.get()));
    h.point(relative(c.origin));
  }
  void own(Hash& h, const draw::Image& c) const {
    h.word(std::uint64_t(c.source.kind)), h.text(c.source.name);
    if (c.source.bytes) out_.held.push_back(c.source.bytes);
    if (c.source.decoded) out_.held.push_back(c.source.decoded);
    h.word(reinterpret_cast<std::uintptr_t>(c.source.bytes.get()));
    h.word(reinterpret_cast<std::uintptr_t>(c.source.decoded.get()));
    h.rect(c.frame.offsetBy(Point{} - shift_));
    h.word(std::uint64_t(c.mode)), h.word(c.isTemplate), h.color(c.tint);
  }
  void own(Hash& h, const draw::PushClip& c) const { shape(h, c.shape), h.word(c.antialias), h.word(c.scroller); }
  void own(Hash& h, const draw::PushOpacity& c) const { h.number(c.opacity); }
  void own(Hash& h, const draw::PushShadow& c) const { h.color(c.color), h.number(c.radius), h.point(c.offset); }
  void own(Hash& h, const draw::PushMask& c) { h.word(c.mask ? hashOfCommands(c.mask->commands) : 0); }
  void own(Hash& h, const draw::PushColorFilter& c) const { h.word(std::uint64_t(c.kind)), h.color(c.color); }
  void own(Hash& h, const draw::PushTransform& c) const {
    h.point(c.translation), h.number(c.scaleX), h.number(c.scaleY), h.number(c.rotation);
    // A plain move draws the same about any anchor (an offset list's anchor moves as rows below are built).
    if (c.scaleX != 1 || c.scaleY != 1 || c.rotation != 0) h.point(relative(c.anchor));
  }
  template <class Pop>
  void own(Hash&, const Pop&) const {}

  // The device box around a user-space rectangle.
  Rect toDevice(const Rect& r) const {
    double xs[4] = {r.minX(), r.maxX(), r.minX(), r.maxX()}, ys[4] = {r.minY(), r.minY(), r.maxY(), r.maxY()};
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (int i = 0; i < 4; ++i) {
      cairo_matrix_transform_point(&matrix_, &xs[i], &ys[i]);
      x0 = std::min(x0, xs[i]), y0 = std::min(y0, ys[i]), x1 = std::max(x1, xs[i]), y1 = std::max(y1, ys[i]);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
  }

  static Rect intersect(const Rect& a, const Rect& b) {
    double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 > x0 && y1 > y0)) return {};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
  }

  // An edge within this much of a pixel's edge is taken as on it. A row that a scroll moved by whole pixels
  // lands on whole pixels up to the rounding of its sums (the offset and the rows' fractional heights), and
  // would otherwise reach one pixel further in one frame than in the other and be drawn again.
  static constexpr double kOnAPixelEdge = 1e-6;
  static double below(double v) { return std::floor(v + kOnAPixelEdge); }
  static double above(double v) { return std::ceil(v - kOnAPixelEdge); }

  static PixelRect outward(const Rect& r) {
    if (!(r.width() > 0 && r.height() > 0) || !std::isfinite(r.minX()) || !std::isfinite(r.maxX()) ||
        !std::isfinite(r.minY()) || !std::isfinite(r.maxY()))
      return {};
    auto clampInt = [](double v) { return int(std::clamp(v, -1e8, 1e8)); };
    return {clampInt(below(r.minX())), clampInt(below(r.minY())), clampInt(above(r.maxX())), clampInt(above(r.maxY()))};
  }

  static PixelRect inward(const Rect& r) {
    if (!(r.width() > 0 && r.height() > 0)) return {};
    PixelRect whole{int(above(r.minX())), int(above(r.minY())), int(below(r.maxX())), int(below(r.maxY()))};
    return whole.empty() ? PixelRect{} : whole;
  }

  void mark(std::uint64_t own, const Rect& userBounds, bool opaqueRect = false) {
    const Rect exact = toDevice(userBounds);
    Rect device = grownBy(exact, kEdgeSlack);
    PixelRect reach = outward(grownBy(device, reach_));
    // A shadow spreads what its group drew inside the clips within the group past them, and only the clips
    // around the group hold it in.
    Rect shown = device;
    Rect clip = clip_;
    if (!shadows_.empty()) {
      // Between two shadowed groups the clips are not followed: what lies there is taken unclipped.
      Rect inner = groupClip_;
      for (auto level = shadows_.rbegin(); level != shadows_.rend(); ++level, inner = kWholePlane) {
        const Rect inside = intersect(shown, inner);
        // Clipped away inside the group, it casts no shadow either.
        if (!(inside.width() > 0 && inside.height() > 0)) return;
        shown = grownBy(inside, level->reach);
      }
      clip = shadows_.front().clip;
    }
    PixelRect drawn = outward(intersect(shown, clip));
    if (drawn.empty()) return;
    Hash h;
    h.word(context_), h.word(own);
    FrameDigest::Mark m{h.value(), reach, drawn, scroll_, {}, {}, at_};
    // Opaque, inside rectangular clips only, with nothing around it that lets what is below show through (a
    // shadow is drawn under its group); straight onto the target when it covers.
    if (opaqueRect && solid_ && boxClip_ && std::isfinite(exact.minX()) && std::isfinite(exact.maxX()) &&
        std::isfinite(exact.minY()) && std::isfinite(exact.maxY())) {
      m.hides = inward(intersect(exact, clip_));
      if (plain_ && reach_.none()) m.covers = m.hides;
    }
    out_.marks.push_back(m);
  }

  // The hash of the command being walked, of its kind and what it draws.
  template <class Command>
  std::uint64_t ownHash(const Command& c) {
    Hash h;
    h.word(std::uint64_t(index_));
    own(h, c);
    return h.value();
  }

  void apply(const draw::Fill& c) {
    const auto* color = std::get_if<Color>(&c.paint);
    // A clear fill (a geometry reader's background) touches no pixel: under a scroll view it must not stop the
    // list's pixels from being moved.
    if (color && !(color->alpha > 0)) return;
    bool opaqueRect = c.shape.kind == Shape::Kind::Rect && color && color->alpha >= 1;
    mark(ownHash(c), boundsOfShape(c.shape), opaqueRect);
  }
  void apply(const draw::Stroke& c) {
    if (!(c.style.lineWidth > 0)) return;
    mark(ownHash(c), grownBy(boundsOfShape(c.shape), c.style.lineWidth * std::max(1.0, c.style.miterLimit)));
  }
  void apply(const draw::Text& c) {
    if (!c.layout) return;
    const Size size = c.layout->size();
    const double slack = 0.5 * size.height / std::max(1, c.layout->lineCount()) + 2;
    mark(ownHash(c), grownBy({c.origin - c.layout->drawOffset(), size}, slack));
  }
  void apply(const draw::Image& c) {
    Rect bounds = c.frame;
    if (c.mode == ContentMode::Original || c.mode == ContentMode::Fill) {
      // Drawn at its own size or scaled up past the frame: as far as the picture reaches.
      if (auto image = images_.image(c.source)) {
        Size own = image->size();
        if (own.width > 0 && own.height > 0) {
          double s = c.mode == ContentMode::Original
                         ? 1
                         : std::max(c.frame.width() / own.width, c.frame.height() / own.height);
          Size drawn{own.width * s, own.height * s};
          bounds = {{c.frame.midX() - drawn.width / 2, c.frame.midY() - drawn.height / 2}, drawn};
          bounds = {{std::min(bounds.minX(), c.frame.minX()), std::min(bounds.minY(), c.frame.minY())},
                    Size{std::max(bounds.maxX(), c.frame.maxX()) - std::min(bounds.minX(), c.frame.minX()),
                         std::max(bounds.maxY(), c.frame.maxY()) - std::min(bounds.minY(), c.frame.minY())}};
        }
      }
    }
    mark(ownHash(c), bounds);
  }

  void push(int kind, std::uint64_t own) {
    open_.push_back({kind, context_, matrix_, clip_, groupClip_, reach_, shift_, scroll_, plain_, solid_, boxClip_,
                     shadows_.size()});
    Hash h;
    h.word(context_), h.word(own);
    context_ = h.value();
  }

  void apply(const draw::PushClip& c) {
    push(index_, ownHash(c));
    const Rect shape = toDevice(boundsOfShape(c.shape));
    clip_ = intersect(clip_, shape);
    groupClip_ = intersect(groupClip_, shape);
    boxClip_ = boxClip_ && c.shape.kind == Shape::Kind::Rect;
    if (c.scroller) {
      out_.scrolls.push_back({c.scroller, clip_, c.contentOrigin, scroll_, out_.marks.size()});
      scroll_ = int(out_.scrolls.size() - 1);
      shift_ = c.contentOrigin;
    }
  }
  void apply(const draw::PushOpacity& c) {
    push(index_, ownHash(c));
    plain_ = solid_ = false;
  }
  void apply(const draw::PushShadow& c) {
    push(index_, ownHash(c));
    double dx = c.offset.x, dy = c.offset.y, unitX = 1, unitY = 0;
    cairo_matrix_transform_distance(&matrix_, &dx, &dy);
    cairo_matrix_transform_distance(&matrix_, &unitX, &unitY);
    const double sigma = std::max(0.0, c.radius) * std::hypot(unitX, unitY) / 2;
    const double blur = 3 * sigma + 2;
    const Spread reach{std::max(0.0, blur - dx), std::max(0.0, blur - dy), std::max(0.0, blur + dx),
                       std::max(0.0, blur + dy)};
    reach_ += reach;
    // The clip around the group, saved by the push above, holds in the shadow; the group is recorded unclipped.
    shadows_.push_back({open_.back().clip, reach});
    groupClip_ = kWholePlane;
    plain_ = false;
  }
  void apply(const draw::PushMask& c) {
    push(index_, ownHash(c));
    plain_ = solid_ = false;
  }
  void apply(const draw::PushColorFilter& c) {
    push(index_, ownHash(c));
    plain_ = solid_ = false;
  }
  void apply(const draw::PushTransform& c) {
    push(index_, ownHash(c));
    cairo_matrix_translate(&matrix_, c.anchor.x + c.translation.x, c.anchor.y + c.translation.y);
    cairo_matrix_rotate(&matrix_, c.rotation);
    cairo_matrix_scale(&matrix_, std::abs(c.scaleX) < 1e-9 ? 1e-9 : c.scaleX,
                       std::abs(c.scaleY) < 1e-9 ? 1e-9 : c.scaleY);
    cairo_matrix_translate(&matrix_, -c.anchor.x, -c.anchor.y);
    plain_ = false;
    // Turned, a rectangle is no longer the box around it.
    if (c.rotation != 0) solid_ = false;
  }

  // A pop closes the innermost group only when it is of its kind, as the painter does. Each pop comes right
  // after its push among the kinds of command.
  void pop(int pushKind) {
    if (open_.empty() || open_.back().kind != pushKind) return;
    const Open& o = open_.back();
    context_ = o.context, matrix_ = o.matrix, clip_ = o.clip, groupClip_ = o.groupClip, reach_ = o.reach,
    shift_ = o.shift;
    scroll_ = o.scroll, plain_ = o.plain, solid_ = o.solid, boxClip_ = o.boxClip;
    shadows_.resize(o.shadows);
    open_.pop_back();
  }
  void apply(const draw::PopClip&) { pop(index_ - 1); }
  void apply(const draw::PopOpacity&) { pop(index_ - 1); }
  void apply(const draw::PopShadow&) { pop(index_ - 1); }
  void apply(const draw::PopMask&) { pop(index_ - 1); }
  void apply(const draw::PopColorFilter&) { pop(index_ - 1); }
  void apply(const draw::PopTransform&) { pop(index_ - 1); }

  FrameDigest& out_;
  const ImageProvider& images_;
  int index_ = 0;       // the kind of the command being walked
  std::size_t at_ = 0;  // its place in the list
  std::vector<Open> open_;
  std::uint64_t context_ = 0;
  cairo_matrix_t matrix_;
  Rect clip_;
  // The clips pushed inside the innermost shadowed group: what holds in what its shadow is made from.
  Rect groupClip_ = kWholePlane;
  Spread reach_;
  Point shift_{};
  int scroll_ = -1;
  bool plain_ = true;
  // No group around that lets what is below show through an opaque fill, and only rectangular clips.
  bool solid_ = true;
  bool boxClip_ = true;
  std::vector<ShadowLevel> shadows_;
};

bool inside(const FrameDigest& digest, int scroll, int ancestor) {
  for (; scroll >= 0; scroll = digest.scrolls[std::size_t(scroll)].parent)
    if (scroll == ancestor) return true;
  return false;
}

const FrameDigest::Scroll* findScroll(const FrameDigest& digest, std::uintptr_t id) {
  for (const auto& s : digest.scrolls)
    if (s.id == id) return &s;
  return nullptr;
}

// The scroll view that moved by whole pixels with its clip in place, the largest if several did.
struct ScrollMove {
  int before = -1, after = -1;
  int dx = 0, dy = 0;
  PixelRect area;    // the whole pixels inside its clip
  PixelRect around;  // the pixels its clip touches
};

std::optional<ScrollMove> scrollMove(const FrameDigest& before, const FrameDigest& after) {
  std::optional<ScrollMove> best;
  for (std::size_t i = 0; i < after.scrolls.size(); ++i) {
    const auto& now = after.scrolls[i];
    const auto* then = findScroll(before, now.id);
    if (!then || !(then->clip == now.clip) || then->origin == now.origin) continue;
    const double dx = (now.origin.x - then->origin.x) * after.scale, dy = (now.origin.y - then->origin.y) * after.scale;
    if (std::abs(dx - std::round(dx)) > 1e-6 || std::abs(dy - std::round(dy)) > 1e-6) continue;
    const Rect& c = now.clip;
    PixelRect area{int(std::ceil(c.minX())), int(std::ceil(c.minY())), int(std::floor(c.maxX())),
                   int(std::floor(c.maxY()))};
    if (area.empty() || (best && best->area.area() >= area.area())) continue;
    best = ScrollMove{
        int(then - before.scrolls.data()),
        int(i),
        int(std::lround(dx)),
        int(std::lround(dy)),
        area,
        {int(std::floor(c.minX())), int(std::floor(c.minY())), int(std::ceil(c.maxX())), int(std::ceil(c.maxY()))}};
  }
  return best;
}

// An opaque fill drawn over the moving scroll view right across it from one of its edges (a bar, a dock): the
// move leaves out the rows or columns it hides, which then keep their pixels.
struct Lid {
  std::size_t after;                  // its mark in the later frame
  std::optional<std::size_t> before;  // the same mark in the earlier frame, when it did not change
  PixelRect hides;
};

// The lids over the moving scroll view, cut out of its area.
std::vector<Lid> leaveOutLids(const FrameDigest& after, ScrollMove& move) {
  std::vector<Lid> lids;
  std::size_t over = 0;
  for (std::size_t i = after.scrolls[std::size_t(move.after)].firstMark; i < after.marks.size(); ++i)
    if (inside(after, after.marks[i].scroll, move.after)) over = i + 1;
  PixelRect& a = move.area;
  PixelRect& o = move.around;
  for (bool cut = true; cut && !a.empty();) {
    cut = false;
    for (std::size_t i = over; i < after.marks.size() && !a.empty(); ++i) {
      const PixelRect& h = after.marks[i].hides;
      if (h.empty()) continue;
      const bool across = h.x0 <= o.x0 && h.x1 >= o.x1, down = h.y0 <= o.y0 && h.y1 >= o.y1;
      if (across && h.y0 <= o.y0 && h.y1 > o.y0) {
        o.y0 = a.y0 = std::max(a.y0, std::min(h.y1, a.y1));
      } else if (across && h.y1 >= o.y1 && h.y0 < o.y1) {
        o.y1 = a.y1 = std::min(a.y1, std::max(h.y0, a.y0));
      } else if (down && h.x0 <= o.x0 && h.x1 > o.x0) {
        o.x0 = a.x0 = std::max(a.x0, std::min(h.x1, a.x1));
      } else if (down && h.x1 >= o.x1 && h.x0 < o.x1) {
        o.x1 = a.x1 = std::min(a.x1, std::max(h.x0, a.x0));
      } else {
        continue;
      }
      lids.push_back({i, std::nullopt, h});
      cut = true;
    }
  }
  if (a.empty()) a = o = {};
  return lids;
}

// What of `r` lies outside `h`: up to four rectangles.
void subtract(const PixelRect& r, const PixelRect& h, std::vector<PixelRect>& out) {
  const PixelRect common = r.intersection(h);
  if (common.empty()) {
    out.push_back(r);
    return;
  }
  const PixelRect pieces[] = {{r.x0, r.y0, r.x1, common.y0},
                              {r.x0, common.y1, r.x1, r.y1},
                              {r.x0, common.y0, common.x0, common.y1},
                              {common.x1, common.y0, r.x1, common.y1}};
  for (const auto& piece : pieces)
    if (!piece.empty()) out.push_back(piece);
}

void mergeDamage(std::vector<PixelRect>& rects, const PixelRect& frame) {
  std::vector<PixelRect> kept;
  for (auto r : rects) {
    r = r.intersection(frame);
    if (!r.empty()) kept.push_back(r);
  }
  // Overlapping or touching rectangles whose union is not much larger than both become that union.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < kept.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < kept.size() && !merged; ++j) {
        const PixelRect& a = kept[i];
        const PixelRect& b = kept[j];
        PixelRect u{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        bool touch = a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
        if (touch && u.area() <= (a.area() + b.area()) * 5 / 4 + 4096) {
          kept[i] = u;
          kept.erase(kept.begin() + std::ptrdiff_t(j));
          merged = true;
        }
      }
  }
  if (kept.size() > kMostDamagedRects) {
    PixelRect u = kept.front();
    for (const auto& r : kept)
      u = {std::min(u.x0, r.x0), std::min(u.y0, r.y0), std::max(u.x1, r.x1), std::max(u.y1, r.y1)};
    kept = {u};
  }
  rects = std::move(kept);
}

}  // namespace

FrameDigest digestOf(const DisplayList& list, double scale, const ImageProvider& images) {
  FrameDigest digest;
  digest.size = list.size;
  digest.scale = scale;
  digest.background = list.background;
  digest.marks.reserve(list.commands.size());
  Digester(digest, scale, images).run(list.commands);
  return digest;
}

FrameChange changeBetween(const FrameDigest& before, const FrameDigest& after) {
  FrameChange change;
  if (before.size != after.size || before.scale != after.scale || !(before.background == after.background)) {
    change.whole = true;
    return change;
  }
  const PixelRect frame{0, 0, int(std::ceil(after.size.width * after.scale)),
                        int(std::ceil(after.size.height * after.scale))};
  std::optional<ScrollMove> move = scrollMove(before, after);
  std::vector<Lid> lids;
  if (move) lids = leaveOutLids(after, *move);
  auto moves = [&](const FrameDigest& digest, const FrameDigest::Mark& m, int scroll) {
    return move && inside(digest, m.scroll, scroll);
  };

  // The commands of the earlier frame by hash, in order.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> earlier;
  earlier.reserve(before.marks.size());
  for (std::size_t i = 0; i < before.marks.size(); ++i) earlier[before.marks[i].hash].push_back(i);
  std::unordered_map<std::uint64_t, std::size_t> cursor;
  std::vector<bool> matchedBefore(before.marks.size(), false);
  std::vector<PixelRect>& damaged = change.damaged;
  auto damage = [&](const PixelRect& r) {
    if (!r.empty()) damaged.push_back(r);
  };
  // What a mark drew under a lid that kept its pixels is hidden there, in either frame.
  std::vector<PixelRect> pieces, rest;
  auto damageUnderLids = [&](const PixelRect& r, std::size_t mark, bool earlier) {
    pieces.assign(1, r);
    for (const auto& lid : lids) {
      const std::optional<std::size_t> at = earlier ? lid.before : std::optional<std::size_t>(lid.after);
      if (!at || mark >= *at) continue;
      rest.clear();
      for (const auto& piece : pieces) subtract(piece, lid.hides, rest);
      pieces.swap(rest);
    }
    for (const auto& piece : pieces) damage(piece);
  };

  // Below the scroll view, an opaque fill that covers it whole hides what was drawn before it there.
  std::size_t hiddenBelow = 0;
  if (move) {
    const auto& s = after.scrolls[std::size_t(move->after)];
    for (std::size_t i = s.firstMark; i-- > 0;)
      if (after.marks[i].covers.intersection(move->around) == move->around) {
        hiddenBelow = i + 1;
        break;
      }
  }

  std::size_t next = 0;
  for (std::size_t i = 0; i < after.marks.size(); ++i) {
    const auto& now = after.marks[i];
    bool nowMoves = moves(after, now, move ? move->after : -1);
    std::optional<std::size_t> match;
    if (auto found = earlier.find(now.hash); found != earlier.end()) {
      auto& at = cursor[now.hash];
      const auto& list = found->second;
      while (at < list.size() && list[at] < next) ++at;
      if (at < list.size() && list[at] - next <= kMatchWindow) match = list[at];
    }
    bool same = false;
    if (match) {
      const auto& then = before.marks[*match];
      bool thenMoves = moves(before, then, move ? move->before : -1);
      // What moved with the scroll view is where the move put it; what it clipped differently at the edges
      // lies in the strip the move uncovered, drawn again below.
      if (nowMoves && thenMoves)
        same = then.reach.offsetBy(move->dx, move->dy) == now.reach;
      else if (!nowMoves && !thenMoves)
        same = then.reach == now.reach && then.drawn == now.drawn;
      if (same) {
        matchedBefore[*match] = true;
        next = *match + 1;
        ++cursor[now.hash];
        for (auto& lid : lids)
          if (lid.after == i) lid.before = *match;
      }
    }
    if (!same) damageUnderLids(now.drawn, i, false);
    // Drawn outside the scroll view over or under it: the pixels the move shifted there are wrong where it
    // was and where it went.
    if (same && move && !nowMoves && !(i < hiddenBelow)) {
      damage(now.drawn.intersection(move->around));
      damage(now.drawn.offsetBy(move->dx, move->dy).intersection(move->around));
    }
  }
  for (std::size_t i = 0; i < before.marks.size(); ++i) {
    if (matchedBefore[i]) continue;
    const auto& then = before.marks[i];
    // Inside the scroll view its pixels went along with the move; elsewhere they stayed, and the move may
    // have carried some of them into the scroll view too.
    bool thenMoves = moves(before, then, move ? move->before : -1);
    if (!thenMoves) damageUnderLids(then.drawn, i, true);
    if (move) damage(then.drawn.offsetBy(move->dx, move->dy).intersection(move->around));
  }
  if (move) {
    // The strip the move uncovered, and the part pixels of the clip's edges.
    const PixelRect& a = move->area;
    PixelRect kept = a.intersection(a.offsetBy(move->dx, move->dy));
    if (kept.empty()) {
      damage(move->around);
    } else {
      damage({a.x0, a.y0, a.x1, kept.y0});
      damage({a.x0, kept.y1, a.x1, a.y1});
      damage({a.x0, kept.y0, kept.x0, kept.y1});
      damage({kept.x1, kept.y0, a.x1, kept.y1});
      const PixelRect& o = move->around;
      damage({o.x0, o.y0, o.x1, a.y0});
      damage({o.x0, a.y1, o.x1, o.y1});
      damage({o.x0, a.y0, a.x0, a.y1});
      damage({a.x1, a.y0, o.x1, a.y1});
    }
    change.move = FrameChange::Move{a, move->dx, move->dy};
  }
  mergeDamage(damaged, frame);
  return change;
}

}  // namespace platform::ui
