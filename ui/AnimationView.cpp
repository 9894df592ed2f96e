#include "ui/AnimationView.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace yumbora {

using namespace platform::ui;

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The pixels of one frame as PNG bytes (the layer draws pictures from encoded bytes).
std::shared_ptr<const std::vector<std::uint8_t>> encodePng(const std::vector<std::uint32_t>& pixels, int width,
                                                           int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row)
    std::memcpy(data + row * stride, pixels.data() + std::size_t(row) * std::size_t(width),
                std::size_t(width) * sizeof(std::uint32_t));
  cairo_surface_mark_dirty(surface);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  cairo_surface_write_to_png_stream(surface, appendBytes, bytes.get());
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace

AnimationView::AnimationView(const std::string& name) : name_(name), animation_(VectorAnimation::named(name)) {}

AnimationView::~AnimationView() = default;

void AnimationView::play() {
  if (!animation_) return;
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

std::shared_ptr<const std::vector<std::uint8_t>> AnimationView::pictureOf(std::size_t frame) const {
  const Size size = bounds().size;
  if (size != picturesSize_) {
    pictures_.clear();
    picturesSize_ = size;
  }
  if (pictures_.size() <= frame) pictures_.resize(frame + 1);
  auto& picture = pictures_[frame];
  if (!picture) {
    const int width = int(std::ceil(size.width)), height = int(std::ceil(size.height));
    if (width <= 0 || height <= 0) return nullptr;
    picture = encodePng(animation_->render(frame, std::size_t(width), std::size_t(height)), width, height);
  }
  return picture;
}

void AnimationView::drawContent(DisplayList& list, Rect frame) const {
  if (!animation_ || frame.width() <= 0 || frame.height() <= 0) return;
  auto picture = pictureOf(frame_);
  if (!picture) return;
  ImageSource source{.kind = ImageSource::Kind::Bytes, .name = {}, .bytes = picture};
  list.add(draw::Image{source, frame, ContentMode::Fit, false, {}});
}

}  // namespace yumbora
