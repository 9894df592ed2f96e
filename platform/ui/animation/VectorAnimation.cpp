/*
 * Loads Lottie files through rlottie and renders single frames of them into pixel buffers. Both
 * forms of named lead to fromJson, the one place that creates an instance, and it turns away
 * animations without frames. The rendering relies on that when it clamps to the last frame.
 */
#include "platform/ui/animation/VectorAnimation.h"

#include <rlottie.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/foundation/Log.h"
#include "platform/ui/assets/ResourceCatalog.h"

namespace platform::ui {

VectorAnimation::VectorAnimation(std::unique_ptr<rlottie::Animation> animation) : animation_(std::move(animation)) {}

// Defined here because the header only declares rlottie::Animation, and unique_ptr needs the
// complete type to delete it.
VectorAnimation::~VectorAnimation() = default;

std::shared_ptr<VectorAnimation> VectorAnimation::fromJson(const std::string& json, const std::string& cacheKey) {
  // The player's own cache keeps parsed files by key; a key that was parsed before skips the parse.
  auto animation = rlottie::Animation::loadFromData(json, cacheKey);
  // With no frames, frameCount() - 1 would wrap to a huge index in render.
  if (!animation || animation->totalFrame() == 0) return nullptr;
  // The constructor is private, which make_shared cannot reach.
  return std::shared_ptr<VectorAnimation>(new VectorAnimation(std::move(animation)));
}

std::shared_ptr<VectorAnimation> VectorAnimation::named(const std::string& name, const std::string& folder) {
  std::string path = folder + "/animations/" + name + ".json";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // The full path is the cache key, so files of the same name in two folders stay apart.
  auto animation = in ? fromJson(text.str(), path) : nullptr;
  if (!animation) platform::foundation::logLine("No animation named \"" + name + "\" in " + folder);
  return animation;
}

std::shared_ptr<VectorAnimation> VectorAnimation::named(const std::string& name) {
  return named(name, ResourceCatalog::defaultFolder());
}

std::size_t VectorAnimation::frameCount() const { return animation_->totalFrame(); }
double VectorAnimation::frameRate() const { return animation_->frameRate(); }
double VectorAnimation::duration() const { return animation_->duration(); }

Size VectorAnimation::size() const {
  std::size_t w = 0, h = 0;
  animation_->size(w, h);
  return {static_cast<double>(w), static_cast<double>(h)};
}

std::vector<std::uint32_t> VectorAnimation::render(std::size_t frame, std::size_t width, std::size_t height) const {
  std::vector<std::uint32_t> pixels(width * height, 0);
  render(frame, pixels.data(), width, height, width * sizeof(std::uint32_t));
  return pixels;
}

void VectorAnimation::render(std::size_t frame, std::uint32_t* pixels, std::size_t width, std::size_t height,
                             std::size_t bytesPerRow) const {
  if (width == 0 || height == 0) return;
  // The surface only borrows the pixels; renderSync draws before it returns, so they need to live
  // no longer than this call.
  rlottie::Surface surface(pixels, width, height, bytesPerRow);
  // Of 60 frames, a request for 75 draws frame 59.
  animation_->renderSync(std::min(frame, frameCount() - 1), surface);
}

}  // namespace platform::ui
