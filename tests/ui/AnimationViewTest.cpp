// The animation view draws each frame as the animation's own pixels at the view's size, made once per frame shown,
// never an image encoded and decoded again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/VectorAnimation.h"
#include "platform/ui/render/DisplayList.h"
#include "ui/AnimationView.h"

namespace yumbora {
namespace animation_view_test {

using namespace platform::ui;
using platform::foundation::RunLoop;

// The one picture the view drew, or nothing.
std::optional<draw::Image> drawnPicture(const AnimationView& view) {
  DisplayList list;
  view.draw(list, {0, 0});
  for (const auto& command : list.commands)
    if (const auto* image = std::get_if<draw::Image>(&command)) return *image;
  return std::nullopt;
}

// The picture's pixels, row by row without padding.
std::vector<std::uint32_t> pixelsOf(const ImageData& picture, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  picture.draw(cr, Rect{{0, 0}, {double(width), double(height)}});
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), cairo_image_surface_get_data(surface) + y * stride,
                std::size_t(width) * sizeof(std::uint32_t));
  cairo_surface_destroy(surface);
  return pixels;
}

TEST(AnimationView, EachFrameIsTheAnimationsPixelsMadeOnceAndNeverAnEncodedImage) {
  RunLoop::main().useVirtualClock();
  RunLoop::main().bindToCurrentThread();
  constexpr int kSide = 120;
  AnimationView view("no_message");
  view.setFrame(Rect{{0, 0}, {kSide, kSide}});
  view.setLoopsForever(true);
  view.play();
  const auto animation = VectorAnimation::named("no_message");
  ASSERT_TRUE(animation);

  std::shared_ptr<const ImageData> previous;
  std::size_t previousFrame = 0;
  // Drawn twice on one frame, then again after the clock moves the animation on.
  for (int draw = 0; draw < 4; ++draw) {
    SCOPED_TRACE(draw);
    if (draw == 2) RunLoop::main().runFor(std::chrono::milliseconds(200));
    const auto picture = drawnPicture(view);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->source.bytes) << "no encoded image stands between the animation and the painter";
    ASSERT_TRUE(picture->source.decoded);
    EXPECT_EQ(picture->source.decoded->size(), (Size{kSide, kSide}));
    EXPECT_EQ(pixelsOf(*picture->source.decoded, kSide, kSide), animation->render(view.currentFrame(), kSide, kSide));
    if (previous) {
      const bool sameFrame = view.currentFrame() == previousFrame;
      EXPECT_EQ(picture->source.decoded == previous, sameFrame) << "a frame's pixels are made once, a new frame's anew";
    }
    previous = picture->source.decoded;
    previousFrame = view.currentFrame();
  }
  EXPECT_GT(view.currentFrame(), 0u) << "the clock moved the animation on";
  RunLoop::main().runUntilIdle();
}

}  // namespace animation_view_test
}  // namespace yumbora
