// The plug-in's picture check: on animated GIFs every frame's rectangle, the frame count and the whole
// animation are checked before the frame's pixels are read; a JPEG is read within the sides, the pixels, the
// working memory and the scans the app's own decoder allows.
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

std::vector<std::uint8_t> bytesOf(const std::string& picture) { return {picture.begin(), picture.end()}; }

TEST(LumipushPictureCheck, JpegsAreReadWithinTheSidesPixelsMemoryAndScansOfTheLimits) {
  // A 256 × 256 progressive picture in three full components keeps 384 KiB of coefficients while read.
  PictureLimits smallMemory;
  smallMemory.jpeg.workingMemory = 256 * 1024;
  const PictureLimits defaults;
  const std::string baseline = jpegPicture(256, 256);
  const std::string progressive = progressiveJpegPicture(256, 256, 3);
  struct Case {
    const char* name;
    std::string picture;
    PictureLimits limits;
    bool accepted;
  } cases[] = {
      {"a baseline picture", baseline, defaults, true},
      {"a baseline picture needs no room for its coefficients", baseline, smallMemory, true},
      {"a progressive picture", progressive, defaults, true},
      {"a progressive picture past the working memory", progressive, smallMemory, false},
      {"CMYK, progressive", progressiveJpegPicture(64, 64, 4), defaults, true},
      {"as many scans as allowed", progressiveJpegPicture(8, 8, 1, defaults.jpeg.maximumScans), defaults, true},
      {"one scan more", progressiveJpegPicture(8, 8, 1, defaults.jpeg.maximumScans + 1), defaults, false},
      {"a header past the sides", withJpegSize(jpegPicture(8, 8), 9000, 8), defaults, false},
      {"a header past the pixels", withJpegSize(jpegPicture(8, 8), 5000, 4000), defaults, false},
      {"a progressive header claiming a whole CMYK canvas", withJpegSize(progressiveJpegPicture(8, 8, 4), 4096, 4096),
       defaults, false},
  };
  for (const auto& c : cases) {
    auto picture = checkPicture(bytesOf(c.picture), c.limits);
    EXPECT_EQ(picture.has_value(), c.accepted) << c.name;
    if (picture) {
      EXPECT_EQ(picture->typeHint, "public.jpeg") << c.name;
    }
  }
}

}  // namespace picture_check_test
}  // namespace lumipush::testing
