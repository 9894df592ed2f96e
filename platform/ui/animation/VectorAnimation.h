#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace rlottie {
class Animation;
}

namespace platform::ui {

// A vector animation (a Lottie JSON file) that renders any of its frames at any size.
class VectorAnimation {
public:
  ~VectorAnimation();
  VectorAnimation(const VectorAnimation&) = delete;
  VectorAnimation& operator=(const VectorAnimation&) = delete;

  // `<folder>/animations/<name>.json`; null (and a log line) when it is missing or not an animation.
  static std::shared_ptr<VectorAnimation> named(const std::string& name, const std::string& folder);
  static std::shared_ptr<VectorAnimation> named(const std::string& name);
  static std::shared_ptr<VectorAnimation> fromJson(const std::string& json, const std::string& cacheKey);

  std::size_t frameCount() const;
  double frameRate() const;
  double duration() const;
  Size size() const;

  // Premultiplied ARGB pixels, row by row, of frame `frame` (clamped to the last) drawn at `width` x `height`.
  std::vector<std::uint32_t> render(std::size_t frame, std::size_t width, std::size_t height) const;
  // The same into pixels the caller holds, `bytesPerRow` apart (a Cairo image surface's).
  void render(std::size_t frame, std::uint32_t* pixels, std::size_t width, std::size_t height,
              std::size_t bytesPerRow) const;

private:
  explicit VectorAnimation(std::unique_ptr<rlottie::Animation> animation);
  std::unique_ptr<rlottie::Animation> animation_;
};

}  // namespace platform::ui
