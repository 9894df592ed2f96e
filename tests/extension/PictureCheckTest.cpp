// The plug-in's picture check on animated GIFs: every frame's rectangle, the frame count and the whole
// animation are checked before the frame's pixels are read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extension/PictureCheck.h"
#include "tests/extension/TestPictures.h"

namespace lumipush::testing {
namespace picture_check_test {

std::vector<std::uint8_t> animatedGif(int width, int height, const std::vector<GifFrame>& frames) {
  const std::string gif = gifPicture(width, height, frames);
  return {gif.begin(), gif.end()};
}

TEST(LumipushPictureCheck, AnimatedGifsAreHeldToTheFramesAndPixelsOfTheLimits) {
  PictureLimits limits;
  limits.maximumAnimationPixels = 3 * 64 * 64;
  limits.maximumFrames = 4;
  const GifFrame whole{0, 0, 64, 64};
  struct Case {
    const char* name;
    int width, height;
    std::vector<GifFrame> frames;
    bool accepted;
  } cases[] = {
      {"one frame", 64, 64, {whole}, true},
      {"frames up to the animation's pixels", 64, 64, {whole, whole, whole}, true},
      {"one frame past them", 64, 64, {whole, whole, whole, whole}, false},
      {"small frames count as the canvas", 64, 64, {whole, {0, 0, 2, 2}, {0, 0, 2, 2}, {0, 0, 2, 2}}, false},
      {"more frames than allowed", 8, 8, {{0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}}, false},
      {"a frame past the canvas's right edge", 64, 64, {{32, 0, 64, 64}}, false},
      {"a frame below the canvas", 64, 64, {whole, {0, 60, 8, 8}}, false},
      {"a frame inside the canvas", 64, 64, {{8, 8, 16, 16}}, true},
      {"a still canvas as large as a picture may be", 4096, 4096, {{0, 0, 4096, 4096}}, true},
  };
  for (const auto& c : cases) {
    const auto bytes = animatedGif(c.width, c.height, c.frames);
    auto picture = checkPicture(bytes, limits);
    EXPECT_EQ(picture.has_value(), c.accepted) << c.name;
    if (picture) {
      EXPECT_EQ(picture->typeHint, "com.compuserve.gif") << c.name;
      EXPECT_EQ(picture->width, c.width) << c.name;
    }
  }
}

TEST(LumipushPictureCheck, AGifCutShortInAFrameIsNoPicture) {
  auto bytes = animatedGif(64, 64, {{0, 0, 64, 64}, {0, 0, 64, 64}});
  ASSERT_TRUE(checkPicture(bytes));
  for (std::size_t keep : {bytes.size() - 1, bytes.size() / 2, std::size_t(20)}) {
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
    EXPECT_FALSE(checkPicture(cut)) << keep;
  }
}

}  // namespace picture_check_test
}  // namespace lumipush::testing
