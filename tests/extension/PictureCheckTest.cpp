// The plug-in's picture check on animated GIFs: every frame's rectangle, the frame count and the whole
// animation are checked before the frame's pixels are read.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "extension/PictureCheck.h"

namespace lumipush::testing {
namespace picture_check_test {

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
};

int appendBytes(GifFileType* file, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(file->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

// An animated GIF of one-colour frames on a `width` × `height` canvas, written by giflib.
std::vector<std::uint8_t> animatedGif(int width, int height, const std::vector<GifFrame>& frames) {
  std::vector<std::uint8_t> bytes;
  int error = 0;
  GifFileType* file = EGifOpen(&bytes, appendBytes, &error);
  GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colors);
  EGifSetGifVersion(file, true);
  EGifPutScreenDesc(file, width, height, 1, 0, map);
  for (const auto& frame : frames) {
    EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width), 1);
    for (int y = 0; y < frame.height; ++y) EGifPutLine(file, row.data(), frame.width);
  }
  EGifCloseFile(file, &error);
  GifFreeMapObject(map);
  return bytes;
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
