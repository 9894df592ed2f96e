#include "platform/ui/render/CairoPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <pango/pangocairo.h>

#include "platform/ui/render/CairoPainterColorFilter.h"
#include "platform/ui/render/CairoPainterShadow.h"
#include "platform/ui/render/CairoPainterShapes.h"
#include "platform/ui/render/DrawGroups.h"
#include "platform/ui/render/GroupFingerprint.h"
#include "platform/ui/render/RecordedExtent.h"
#include "platform/ui/render/ShadowLayerCache.h"
#include "platform/ui/render/ShapeShadowCache.h"
#include "platform/ui/text/TextLayout.h"

namespace platform::ui {

namespace {

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

void setPaint(cairo_t* cr, const Paint& paint) {
  if (const auto* color = std::get_if<Color>(&paint)) return setColor(cr, *color);
  const auto& gradient = std::get<LinearGradient>(paint);
  const Rect& b = gradient.bounds;
  cairo_pattern_t* pattern = cairo_pattern_create_linear(
      b.minX() + gradient.startPoint.x * b.width(), b.minY() + gradient.startPoint.y * b.height(),
      b.minX() + gradient.endPoint.x * b.width(), b.minY() + gradient.endPoint.y * b.height());
  for (const auto& stop : gradient.stops)
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.location, 0.0, 1.0), stop.color.red, stop.color.green,
                                      stop.color.blue, stop.color.alpha);
  if (gradient.stops.empty()) cairo_pattern_add_color_stop_rgba(pattern, 0, 0, 0, 0, 0);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

cairo_line_cap_t cairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::Round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
      return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Butt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join) {
  switch (join) {
    case LineJoin::Round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::Miter:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// Where an image of `own` size goes in `frame` for a content mode.
Rect placeImage(Size own, const Rect& frame, ContentMode mode) {
  if (mode == ContentMode::Stretch || own.width <= 0 || own.height <= 0) return frame;
  Size drawn = own;
  if (mode != ContentMode::Original) {
    const double sx = frame.width() / own.width, sy = frame.height() / own.height;
    const double s = mode == ContentMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
    drawn = {own.width * s, own.height * s};
  }
  return {{frame.midX() - drawn.width / 2, frame.midY() - drawn.height / 2}, drawn};
}

Rect shapeBounds(const Shape& shape) {
  if (shape.kind != Shape::Kind::Path) return shape.rect;
  if (shape.path.empty()) return {};
  double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  auto grow = [&](Point p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  };
  for (const auto& e : shape.path.elements) {
    switch (e.op) {
      case Path::Op::CurveTo:
        grow(e.p3);
        [[fallthrough]];
      case Path::Op::QuadTo:
        grow(e.p2);
        [[fallthrough]];
      case Path::Op::MoveTo:
      case Path::Op::LineTo:
        grow(e.p1);
        break;
      case Path::Op::Close:
        break;
    }
  }
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect outset(const Rect& r, double by) {
  return {{r.minX() - by, r.minY() - by}, {r.width() + 2 * by, r.height() + 2 * by}};
}

// Walks one display list's commands, keeping the open groups (clips, opacity, shadows, masks, colour filters,
// transforms) on a stack. A pop that doesn't close the innermost open group is ignored; groups left open are closed at
// the end.
class PaintSession {
public:
  PaintSession(cairo_t* cr, const ImageProvider& images) : cr_(cr), images_(images) {}

  void run(const std::vector<DrawCommand>& commands) {
    const std::vector<std::size_t> closing = closingPops(commands);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const auto* shadow = std::get_if<draw::PushShadow>(&commands[i]);
      if (shadow && closing[i] != kNeverClosed) {
        if (shadowOfPlainShape(*shadow, commands, closing, i)) {
          shadowsDrawnAhead_.push_back(closing[i]);
          continue;
        }
        if (pushShadow(*shadow, commands, i, closing[i])) i = closing[i];
        continue;
      }
      if (!shadowsDrawnAhead_.empty() && shadowsDrawnAhead_.back() == i) {
        shadowsDrawnAhead_.pop_back();
        continue;
      }
      std::visit([this](const auto& c) { apply(c); }, commands[i]);
    }
    while (!open_.empty()) close();
  }

private:
  enum class Group { Clip, Opacity, Shadow, Mask, ColorFilter, Transform };
  struct Open {
    Group group;
    double opacity = 1;
    draw::PushShadow shadow{};
    std::shared_ptr<const DisplayList> mask{};
    draw::PushColorFilter filter{};
    cairo_t* parent = nullptr;
    std::optional<GroupFingerprint> fingerprint{};
  };

  // Past this many pixels (a screen's worth at 3x) a plain shape's shadow goes the general way, blurred only
  // where it shows.
  static constexpr double kLargestPlainShadow = 1200.0 * 2600.0;

  // A shadowed group that is an opaque fill clipped to a rectangle or rounded rectangle, with whatever else
  // inside that clip (a card, a row), casts the shadow of that shape alone. The shape's blurred mask comes
  // from the shared cache by its geometry, only the rim around the opaque inside is composited, and the group
  // is then drawn straight onto the target. Returns false, drawing nothing, for any other group.
  bool shadowOfPlainShape(const draw::PushShadow& c, const std::vector<DrawCommand>& commands,
                          const std::vector<std::size_t>& closing, std::size_t push) {
    const std::size_t pop = closing[push];
    if (pop < push + 3) return false;
    const auto* clip = std::get_if<draw::PushClip>(&commands[push + 1]);
    if (!clip || !clip->antialias || closing[push + 1] != pop - 1) return false;
    const Shape& shape = clip->shape;
    if (shape.kind != Shape::Kind::Rect && shape.kind != Shape::Kind::RoundedRect) return false;
    const auto* fill = std::get_if<draw::Fill>(&commands[push + 2]);
    const auto* color = fill ? std::get_if<Color>(&fill->paint) : nullptr;
    if (!color || color->alpha < 1 || fill->shape.kind != Shape::Kind::Rect) return false;
    const Rect& under = fill->shape.rect;
    if (under.minX() > shape.rect.minX() || under.minY() > shape.rect.minY() || under.maxX() < shape.rect.maxX() ||
        under.maxY() < shape.rect.maxY())
      return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || std::abs(m.xx - m.yy) > 1e-9) return false;
    const double sigma = std::max(0.0, c.radius) * m.xx / 2;
    const double x0 = m.xx * shape.rect.minX() + m.x0, y0 = m.yy * shape.rect.minY() + m.y0;
    const double width = m.xx * shape.rect.width(), height = m.yy * shape.rect.height();
    const int margin = int(std::ceil(3 * sigma)) + 1;
    if (!(sigma > 0.3) || !(width > 0 && height > 0) ||
        (width + 2 * margin) * (height + 2 * margin) > kLargestPlainShadow)
      return false;
    if (c.color.isClear()) return true;

    auto sixtyFourths = [](double v) { return std::int64_t(std::llround(v * 64)); };
    double left = std::floor(x0), top = std::floor(y0);
    std::int64_t phaseX = sixtyFourths(x0 - left), phaseY = sixtyFourths(y0 - top);
    if (phaseX == 64) phaseX = 0, left += 1;
    if (phaseY == 64) phaseY = 0, top += 1;
    const double radius = shape.kind == Shape::Kind::RoundedRect ? std::max(0.0, shape.cornerRadius) * m.xx : 0;
    const ShapeShadowCache::Key key{sixtyFourths(width),
                                    sixtyFourths(height),
                                    phaseX,
                                    phaseY,
                                    sixtyFourths(radius),
                                    radius > 0 ? shape.cornerStyle : CornerStyle::Circular,
                                    sixtyFourths(sigma)};
    auto mask = ShapeShadowCache::shared().mask(key, margin);
    if (!mask) return false;

    const Point offset = shadowOffset(c);
    const double maskX = left - margin + offset.x, maskY = top - margin + offset.y;
    const Rect whole{
        {maskX, maskY},
        {double(cairo_image_surface_get_width(mask.get())), double(cairo_image_surface_get_height(mask.get()))}};
    // The inside the fill covers whole, away from the (continuous corners' longer) rounding.
    const double inset = std::min(width, height) / 2 >= radius * 1.53 + 1 ? radius * 1.53 + 1 : -1;
    const double innerX0 = std::ceil(x0 + inset), innerY0 = std::ceil(y0 + inset);
    const double innerX1 = std::floor(x0 + width - inset), innerY1 = std::floor(y0 + height - inset);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    auto band = [&](double bx0, double by0, double bx1, double by1) {
      bx0 = std::max(bx0, whole.minX()), by0 = std::max(by0, whole.minY());
      bx1 = std::min(bx1, whole.maxX()), by1 = std::min(by1, whole.maxY());
      if (bx1 <= bx0 || by1 <= by0 || !visible({{bx0, by0}, {bx1 - bx0, by1 - by0}})) return;
      cairo_save(cr_);
      cairo_rectangle(cr_, bx0, by0, bx1 - bx0, by1 - by0);
      cairo_clip(cr_);
      cairo_set_source_rgba(cr_, c.color.red, c.color.green, c.color.blue, c.color.alpha);
      cairo_mask_surface(cr_, mask.get(), maskX, maskY);
      cairo_restore(cr_);
    };
    if (inset < 0 || innerX1 <= innerX0 || innerY1 <= innerY0) {
      band(whole.minX(), whole.minY(), whole.maxX(), whole.maxY());
    } else {
      band(whole.minX(), whole.minY(), whole.maxX(), innerY0);
      band(whole.minX(), innerY1, whole.maxX(), whole.maxY());
      band(whole.minX(), innerY0, innerX0, innerY1);
      band(innerX1, innerY0, whole.maxX(), innerY1);
    }
    cairo_restore(cr_);
    return true;
  }

  // A shadowed group drawn before with the same fingerprint is put down from its pixels, and true is returned
  // (the commands up to `pop` are done); else the group is opened.
  bool pushShadow(const draw::PushShadow& c, const std::vector<DrawCommand>& commands, std::size_t push,
                  std::size_t pop) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    auto fingerprint = fingerprintOf(commands, push, pop, matrix, images_);
    if (fingerprint) {
      if (auto pixels = ShadowLayerCache::shared().find(*fingerprint)) {
        const Point offset = shadowOffset(c);
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        paintShadowPixels(cr_, *pixels, c.color, offset.x, offset.y);
        cairo_restore(cr_);
        return true;
      }
    }
    apply(c);
    open_.back().fingerprint = std::move(fingerprint);
    return false;
  }

  // The shadow's offset in device pixels.
  Point shadowOffset(const draw::PushShadow& c) const {
    double dx = c.offset.x, dy = c.offset.y;
    cairo_user_to_device_distance(cr_, &dx, &dy);
    return {dx, dy};
  }

  // Whether anything inside `bounds` (user space) could show through the current clip. Long screens draw
  // mostly outside their scroll view's clip, so skipping those commands saves most of a frame.
  bool visible(const Rect& bounds) const {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return bounds.minX() <= x1 && bounds.maxX() >= x0 && bounds.minY() <= y1 && bounds.maxY() >= y0;
  }

  void apply(const draw::Fill& c) {
    if (!visible(shapeBounds(c.shape))) return;
    appendShapePath(cr_, c.shape);
    setPaint(cr_, c.paint);
    cairo_set_fill_rule(cr_,
                        c.shape.fillRule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
  }

  void apply(const draw::Stroke& c) {
    if (!(c.style.lineWidth > 0)) return;
    if (!visible(outset(shapeBounds(c.shape), c.style.lineWidth * std::max(1.0, c.style.miterLimit)))) return;
    appendShapePath(cr_, c.shape);
    setPaint(cr_, c.paint);
    cairo_set_line_width(cr_, c.style.lineWidth);
    cairo_set_line_cap(cr_, cairoCap(c.style.lineCap));
    cairo_set_line_join(cr_, cairoJoin(c.style.lineJoin));
    cairo_set_miter_limit(cr_, std::max(1.0, c.style.miterLimit));
    const bool dashed = std::any_of(c.style.dash.begin(), c.style.dash.end(), [](double d) { return d > 0; }) &&
                        std::none_of(c.style.dash.begin(), c.style.dash.end(), [](double d) { return d < 0; });
    cairo_set_dash(cr_, dashed ? c.style.dash.data() : nullptr, dashed ? int(c.style.dash.size()) : 0,
                   c.style.dashPhase);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void apply(const draw::Text& c) {
    if (!c.layout || !c.layout->pangoLayout()) return;
    // Glyphs may reach past the logical box (italics, accents); half a line height either way covers them.
    const Size size = c.layout->size();
    const double slack = 0.5 * size.height / std::max(1, c.layout->lineCount()) + 2;
    if (!visible(outset({c.origin - c.layout->drawOffset(), size}, slack))) return;
    cairo_move_to(cr_, c.origin.x, c.origin.y);
    pango_cairo_show_layout(cr_, c.layout->pangoLayout());
    cairo_new_path(cr_);
  }

  void apply(const draw::Image& c) {
    auto image = images_.image(c.source);
    if (!image) return;
    const Rect target = placeImage(image->size(), c.frame, c.mode);
    if (!visible(target)) return;
    if (!c.isTemplate) return image->draw(cr_, target);
    // Held to the picture's frame: inside a recording (a shadowed group) an unclipped group has no bounds, and
    // neither would the recording.
    cairo_save(cr_);
    cairo_rectangle(cr_, target.minX(), target.minY(), target.width(), target.height());
    cairo_clip(cr_);
    cairo_push_group(cr_);
    image->draw(cr_, target);
    cairo_pattern_t* alpha = cairo_pop_group(cr_);
    setColor(cr_, c.tint);
    cairo_mask(cr_, alpha);
    cairo_pattern_destroy(alpha);
    cairo_restore(cr_);
  }

  void apply(const draw::PushClip& c) {
    cairo_save(cr_);
    appendShapePath(cr_, c.shape);
    cairo_set_fill_rule(cr_,
                        c.shape.fillRule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr_, c.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    open_.push_back({Group::Clip});
  }

  void apply(const draw::PushOpacity& c) {
    Open open{Group::Opacity, std::clamp(c.opacity, 0.0, 1.0)};
    // Inside a recording (a shadowed or filtered group) a pushed group would paint without bounds, and the
    // recording's drawn extent, which the shadow is made from, would have none: the faded group is recorded on
    // its own and put down only where it drew.
    if (insideRecording()) {
      open.parent = cr_;
      cr_ = recordingLike(cr_);
    } else {
      cairo_push_group(cr_);
    }
    open_.push_back(std::move(open));
  }

  void closeOpacity(const Open& open) {
    if (!open.parent) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, open.opacity);
      return;
    }
    cairo_surface_t* recording = endRecording(open);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    const RecordedExtent drawn = recordedExtent(recording, cr_);
    if (!drawn.empty()) {
      // What Cairo can't bound is put down as it is; the recording it lands in is then unbounded too.
      if (drawn.bounded) {
        cairo_rectangle(cr_, drawn.x, drawn.y, drawn.width, drawn.height);
        cairo_clip(cr_);
      }
      cairo_set_source_surface(cr_, recording, 0, 0);
      cairo_paint_with_alpha(cr_, open.opacity);
    }
    cairo_restore(cr_);
    cairo_surface_destroy(recording);
  }

  // The group is recorded first so its drawn extent is known; only that area is blurred.
  void apply(const draw::PushShadow& c) {
    cairo_t* cr = recordingLike(cr_);
    Open open{Group::Shadow};
    open.shadow = c;
    open.parent = cr_;
    open_.push_back(open);
    cr_ = cr;
  }

  // Recorded in device space like a shadow's group, but clipped to the clip's extent so what can't show is
  // skipped; the pixels are made when the group closes.
  void apply(const draw::PushColorFilter& c) {
    cairo_t* cr = recordingLike(cr_);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_restore(cr_);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_restore(cr);
    Open open{Group::ColorFilter};
    open.filter = c;
    open.parent = cr_;
    open_.push_back(open);
    cr_ = cr;
  }

  void apply(const draw::PushMask& c) {
    Open open{Group::Mask};
    open.mask = c.mask;
    // Inside a recording the content is recorded on its own, as a faded group is, so it stays bounded.
    if (insideRecording()) {
      open.parent = cr_;
      cr_ = recordingLike(cr_);
    } else {
      cairo_push_group(cr_);
    }
    open_.push_back(open);
  }

  void apply(const draw::PushTransform& c) {
    cairo_save(cr_);
    cairo_translate(cr_, c.anchor.x + c.translation.x, c.anchor.y + c.translation.y);
    cairo_rotate(cr_, c.rotation);
    // A zero scale makes the matrix singular, which would put the context in an error state for good.
    cairo_scale(cr_, std::abs(c.scaleX) < 1e-9 ? 1e-9 : c.scaleX, std::abs(c.scaleY) < 1e-9 ? 1e-9 : c.scaleY);
    cairo_translate(cr_, -c.anchor.x, -c.anchor.y);
    open_.push_back({Group::Transform});
  }

  void apply(const draw::PopClip&) { closeIf(Group::Clip); }
  void apply(const draw::PopOpacity&) { closeIf(Group::Opacity); }
  void apply(const draw::PopShadow&) { closeIf(Group::Shadow); }
  void apply(const draw::PopMask&) { closeIf(Group::Mask); }
  void apply(const draw::PopColorFilter&) { closeIf(Group::ColorFilter); }
  void apply(const draw::PopTransform&) { closeIf(Group::Transform); }

  void closeIf(Group group) {
    if (!open_.empty() && open_.back().group == group) close();
  }

  void close() {
    Open open = std::move(open_.back());
    open_.pop_back();
    switch (open.group) {
      case Group::Clip:
      case Group::Transform:
        cairo_restore(cr_);
        break;
      case Group::Opacity:
        closeOpacity(open);
        break;
      case Group::Mask:
        closeMask(open);
        break;
      case Group::Shadow:
        closeShadow(open);
        break;
      case Group::ColorFilter:
        closeColorFilter(open);
        break;
    }
  }

  void closeMask(const Open& open) {
    if (open.parent) return closeRecordedMask(open);
    cairo_pattern_t* content = cairo_pop_group(cr_);
    cairo_push_group(cr_);
    if (open.mask) PaintSession(cr_, images_).run(open.mask->commands);
    cairo_pattern_t* mask = cairo_pop_group(cr_);
    cairo_set_source(cr_, content);
    cairo_mask(cr_, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(content);
  }

  // The content and the mask, both recorded in device space, composited only where both drew.
  void closeRecordedMask(const Open& open) {
    cairo_surface_t* content = endRecording(open);
    cairo_t* maskContext = recordingLike(cr_);
    if (open.mask) PaintSession(maskContext, images_).run(open.mask->commands);
    cairo_surface_t* mask = cairo_surface_reference(cairo_get_target(maskContext));
    cairo_destroy(maskContext);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    for (cairo_surface_t* part : {content, mask}) {
      const RecordedExtent drawn = recordedExtent(part, cr_);
      if (!drawn.bounded) continue;
      cairo_rectangle(cr_, drawn.x, drawn.y, drawn.width, drawn.height);
      cairo_clip(cr_);
    }
    cairo_set_source_surface(cr_, content, 0, 0);
    cairo_mask_surface(cr_, mask, 0, 0);
    cairo_restore(cr_);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(content);
  }

  bool insideRecording() const { return cairo_surface_get_type(cairo_get_target(cr_)) == CAIRO_SURFACE_TYPE_RECORDING; }

  // A context on a new unbounded recording surface whose user space is that of `cr`, recording in its device
  // space.
  static cairo_t* recordingLike(cairo_t* cr) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* out = cairo_create(recording);
    cairo_surface_destroy(recording);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(out, &matrix);
    return out;
  }

  // Ends the recording context of a group and goes back to its parent; the caller destroys the recording.
  cairo_surface_t* endRecording(const Open& open) {
    cairo_surface_t* recording = cairo_get_target(cr_);
    cairo_surface_reference(recording);
    cairo_destroy(cr_);
    cr_ = open.parent;
    return recording;
  }

  void closeColorFilter(const Open& open) {
    cairo_surface_t* recording = endRecording(open);
    paintFiltered(cr_, recording, open.filter);
    cairo_surface_destroy(recording);
  }

  void closeShadow(Open& open) {
    cairo_surface_t* recording = endRecording(open);
    const Point offset = shadowOffset(open.shadow);
    double unitX = 1, unitY = 0;
    cairo_user_to_device_distance(cr_, &unitX, &unitY);
    const double pixelsPerPoint = std::hypot(unitX, unitY);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    ShadowPixels made;
    paintShadowedGroup(cr_, recording, open.shadow.color, std::max(0.0, open.shadow.radius) * pixelsPerPoint, offset.x,
                       offset.y, &made);
    cairo_restore(cr_);
    cairo_surface_destroy(recording);
    if (made.layer && open.fingerprint) ShadowLayerCache::shared().keep(std::move(*open.fingerprint), made);
  }

  cairo_t* cr_;
  const ImageProvider& images_;
  std::vector<Open> open_;
  // The closing pops of the shadowed groups whose shadow is down and whose commands are drawn as they come.
  std::vector<std::size_t> shadowsDrawnAhead_;
};

const cairo_user_data_key_t kWindowPixelsKey{};

// The window's surface. When the background's fill covers every pixel whole, the pixels are left as they come
// (the fill replaces them), sparing a clear of the whole window each frame.
cairo_surface_t* windowSurface(int width, int height, bool backgroundCoversEveryPixel) {
  cairo_surface_t* surface = nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (backgroundCoversEveryPixel && stride > 0) {
    if (void* pixels = std::malloc(std::size_t(stride) * std::size_t(height))) {
      surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width,
                                                    height, stride);
      if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
          cairo_surface_set_user_data(surface, &kWindowPixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        surface = nullptr;
      }
    }
  }
  if (!surface) surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_destroy(surface);
  return nullptr;
}

}  // namespace

void CairoPainter::paint(const DisplayList& list, cairo_t* cr, double scale) const {
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, list.size.width, list.size.height);
  setColor(cr, list.background);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  PaintSession(cr, images_).run(list.commands);
  cairo_restore(cr);
}

cairo_surface_t* CairoPainter::render(const DisplayList& list, double scale) const {
  if (!(scale > 0)) return nullptr;
  const int width = int(std::ceil(list.size.width * scale)), height = int(std::ceil(list.size.height * scale));
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface =
      windowSurface(width, height, width == list.size.width * scale && height == list.size.height * scale);
  if (!surface) return nullptr;
  cairo_t* cr = cairo_create(surface);
  paint(list, cr, scale);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace platform::ui
