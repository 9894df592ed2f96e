/*
 * Turns a run of drawing commands into a byte string that can be compared, plus a hash that makes
 * unequal runs quick to tell apart. Each command appends its fields in a fixed order, with
 * positions written relative to the first one met. The matrix's linear part and the subpixel phase
 * of that first point are appended last, and the hash is taken over the whole. The whole-pixel
 * part of the place stays outside the bytes, which is what lets a run moved by whole pixels still
 * match.
 */
#include "platform/ui/render/GroupFingerprint.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace platform::ui {

namespace {

// One writer serves a whole run, since the first position it writes becomes the anchor for all
// later commands. Changing the order of writes changes both the bytes and possibly the anchor.
class FingerprintWriter {
public:
  FingerprintWriter(const ImageProvider& images, GroupFingerprint& out) : images_(images), out_(out) {}

  bool failed() const { return failed_; }
  std::optional<Point> anchor() const { return anchor_; }

  void command(const DrawCommand& c) {
    // The variant index keeps commands with the same fields apart, and is all that a pop writes.
    tag(int(c.index()));
    std::visit([this](const auto& v) { write(v); }, c);
  }

private:
  template <class T>
  void raw(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Values compare by their bits, so 0.0 and -0.0 count as different; that can only miss a
    // match, not invent one.
    out_.bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void tag(int value) { raw(std::int32_t(value)); }
  void exact(double value) { raw(value); }
  // With a first x of 10.5, a later 12.25 is written as 1.75 * 1024 = 1792, and so it is after
  // both move by the same amount. A difference that is not finite or too large for 64 bits becomes
  // INT64_MIN, as casting it would be undefined.
  void position(Point p) {
    if (!anchor_) anchor_ = p;
    const auto part = [](double v) {
      const double q = std::round(v * 1024);
      return std::isfinite(q) && std::abs(q) < 9e18 ? std::int64_t(q) : std::int64_t(INT64_MIN);
    };
    raw(part(p.x - anchor_->x));
    raw(part(p.y - anchor_->y));
  }
  void rect(const Rect& r) {
    position(r.origin);
    exact(r.width());
    exact(r.height());
  }
  void color(const Color& c) { exact(c.red), exact(c.green), exact(c.blue), exact(c.alpha); }
  void shape(const Shape& s) {
    tag(int(s.kind));
    tag(int(s.fillRule));
    if (s.kind != Shape::Kind::Path) {
      rect(s.rect);
      exact(s.cornerRadius);
      tag(int(s.cornerStyle));
      return;
    }
    // The count goes first, so that elements of a long path cannot be read as the fields that
    // follow a shorter one.
    raw(std::uint64_t(s.path.elements.size()));
    for (const auto& e : s.path.elements) {
      tag(int(e.op));
      // Only the points the element uses: the others hold nothing and would count against the first point.
      switch (e.op) {
        case Path::Op::CurveTo:
          position(e.p1), position(e.p2), position(e.p3);
          break;
        case Path::Op::QuadTo:
          position(e.p1), position(e.p2);
          break;
        case Path::Op::MoveTo:
        case Path::Op::LineTo:
          position(e.p1);
          break;
        case Path::Op::Close:
          break;
      }
    }
  }
  void paint(const Paint& p) {
    tag(int(p.index()));
    if (const auto* c = std::get_if<Color>(&p)) return color(*c);
    const auto& g = std::get<LinearGradient>(p);
    raw(std::uint64_t(g.stops.size()));
    for (const auto& stop : g.stops) color(stop.color), exact(stop.location);
    // These points are written as they stand and never become the anchor; only the bounds count
    // from it.
    exact(g.startPoint.x), exact(g.startPoint.y), exact(g.endPoint.x), exact(g.endPoint.y);
    rect(g.bounds);
  }
  void hold(std::shared_ptr<const void> object) {
    raw(reinterpret_cast<std::uintptr_t>(object.get()));
    out_.held.push_back(std::move(object));
  }

  void write(const draw::Fill& c) { shape(c.shape), paint(c.paint); }
  void write(const draw::Stroke& c) {
    shape(c.shape), paint(c.paint);
    exact(c.style.lineWidth), tag(int(c.style.lineCap)), tag(int(c.style.lineJoin)), exact(c.style.miterLimit);
    raw(std::uint64_t(c.style.dash.size()));
    for (double d : c.style.dash) exact(d);
    exact(c.style.dashPhase);
  }
  void write(const draw::Text& c) {
    hold(c.layout);
    position(c.origin);
  }
  void write(const draw::Image& c) {
    // What the source shows now: a remote picture that has arrived since is another drawing.
    hold(images_.image(c.source));
    rect(c.frame);
    tag(int(c.mode)), tag(int(c.isTemplate));
    color(c.tint);
  }
  void write(const draw::PushClip& c) { shape(c.shape), tag(int(c.antialias)); }
  void write(const draw::PushOpacity& c) { exact(c.opacity); }
  // The offset is a distance, not a place, so it is written exactly and sets no anchor.
  void write(const draw::PushShadow& c) { color(c.color), exact(c.radius), exact(c.offset.x), exact(c.offset.y); }
  // The flag makes fingerprintOf give up on the whole run, whatever was written before.
  void write(const draw::PushMask&) { failed_ = true; }
  void write(const draw::PushColorFilter& c) { tag(int(c.kind)), color(c.color); }
  void write(const draw::PushTransform& c) {
    exact(c.translation.x), exact(c.translation.y), exact(c.scaleX), exact(c.scaleY), exact(c.rotation);
    position(c.anchor);
  }
  void write(const draw::PopClip&) {}
  void write(const draw::PopOpacity&) {}
  void write(const draw::PopShadow&) {}
  void write(const draw::PopMask&) {}
  void write(const draw::PopColorFilter&) {}
  void write(const draw::PopTransform&) {}

  const ImageProvider& images_;
  GroupFingerprint& out_;
  std::optional<Point> anchor_;
  bool failed_ = false;
};

std::uint64_t hashFingerprintBytes(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    // Copied rather than cast, as the string's data need not be aligned for a 64-bit read. A
    // string of 20 bytes gives two words here and four single bytes below.
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    // A multiplication carries changes only towards higher bits; the shift brings them back down.
    h ^= h >> 31;
  }
  for (; i < bytes.size(); ++i) h = (h ^ std::uint8_t(bytes[i])) * 0x100000001b3ull;
  return h;
}

}  // namespace

std::optional<GroupFingerprint> fingerprintOf(const std::vector<DrawCommand>& commands, std::size_t begin,
                                              std::size_t end, const cairo_matrix_t& matrix,
                                              const ImageProvider& images) {
  GroupFingerprint out;
  FingerprintWriter writer(images, out);
  for (std::size_t i = begin; i < end && i < commands.size(); ++i) {
    writer.command(commands[i]);
    if (writer.failed()) return std::nullopt;
  }
  const auto anchor = writer.anchor();
  // Without a position, as in a run of opacity pushes and pops, there is nothing to place on the
  // device.
  if (!anchor) return std::nullopt;
  const double x = matrix.xx * anchor->x + matrix.xy * anchor->y + matrix.x0;
  const double y = matrix.yx * anchor->x + matrix.yy * anchor->y + matrix.y0;
  // The bound keeps the whole pixel within a long even where that has 32 bits, and the negation
  // also catches NaN.
  if (!(std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e9 && std::abs(y) < 1e9)) return std::nullopt;
  // The whole pixel and the phase in 64ths; a phase that rounds up to a whole pixel moves to the next one.
  const auto split = [](double v, long& whole) {
    // 12.3 gives pixel 12 and phase 19; 12.995 rounds to phase 64 and becomes pixel 13, phase 0.
    // Flooring keeps the phase positive below zero: -0.25 is pixel -1, phase 48.
    whole = long(std::floor(v));
    long phase = std::lround((v - double(whole)) * 64);
    if (phase == 64) whole += 1, phase = 0;
    return std::int32_t(phase);
  };
  const std::int32_t phaseX = split(x, out.originX), phaseY = split(y, out.originY);
  // The translation is left out on purpose, since the phases and the origin already hold what
  // matters of it.
  const double linear[4] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
  out.bytes.append(reinterpret_cast<const char*>(linear), sizeof linear);
  out.bytes.append(reinterpret_cast<const char*>(&phaseX), sizeof phaseX);
  out.bytes.append(reinterpret_cast<const char*>(&phaseY), sizeof phaseY);
  out.hash = hashFingerprintBytes(out.bytes);
  return out;
}

}  // namespace platform::ui
