/*
 * Shows a vector animation by turning its current frame into a bitmap. The player reports a frame
 * number, the view stores it and asks to be redrawn, and drawing renders that frame through cairo
 * or reuses the last picture. Without an animation, play and drawing return early and only
 * describe tells that it is missing.
 */
#include "ui/AnimationView.h"

#include <cairo.h>

#include <cmath>

namespace yumbora {

using namespace platform::ui;

AnimationView::AnimationView(const std::string& name) : name_(name), animation_(VectorAnimation::named(name)) {}

AnimationView::~AnimationView() = default;

void AnimationView::play() {
  if (!animation_) return;
  // A new player replaces the old one on every call. `loops_` is handed over here, so set it
  // before play; a later change doesn't reach the running player.
  player_ = std::make_unique<VectorAnimationPlayer>(animation_);
  player_->onFrame = [this](std::size_t frame) {
    frame_ = frame;
    setNeedsDisplay();
  };
  player_->play(loops_);
}

std::string AnimationView::describe() const {
  if (!animation_) return "animation=\"" + name_ + "\" missing";
  return "animation=\"" + name_ + "\" frame=" + std::to_string(frame_) + (isPlaying() ? " playing" : "") +
         (loops_ ? " looping" : "");
}

std::shared_ptr<const ImageData> AnimationView::pictureOf(std::size_t frame) const {
  const Size size = bounds().size;
  if (picture_ && pictureFrame_ == frame && pictureSize_ == size) return picture_;
  // Rounded up so that a fractional size is fully covered: 40.2 points get 41 pixels.
  const int width = int(std::ceil(size.width)), height = int(std::ceil(size.height));
  if (width <= 0 || height <= 0) return nullptr;
  // Drawn straight into the pixels the painter draws from.
  std::shared_ptr<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                                           cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards;
  // without them it may work from stale contents.
  cairo_surface_flush(surface.get());
  animation_->render(frame, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface.get())),
                     std::size_t(width), std::size_t(height),
                     std::size_t(cairo_image_surface_get_stride(surface.get())));
  cairo_surface_mark_dirty(surface.get());
  picture_ = ImageData::fromSurface(std::move(surface));
  pictureFrame_ = frame;
  pictureSize_ = size;
  return picture_;
}

void AnimationView::drawContent(DisplayList& list, Rect frame) const {
  if (!animation_ || frame.width() <= 0 || frame.height() <= 0) return;
  auto picture = pictureOf(frame_);
  if (!picture) return;
  ImageSource source{.kind = ImageSource::Kind::Bytes, .name = {}, .bytes = nullptr, .decoded = std::move(picture)};
  list.add(draw::Image{source, frame, ContentMode::Fit, false, {}});
}

}  // namespace yumbora
