// The picker result encoded as JPEG and PNG by the real codecs, decoded again by the renderer's decoder.
#include <gtest/gtest.h>

#include <span>

#include "platform/media/ImageEncoding.h"
#include "platform/ui/render/ImageData.h"
#include "tests/platform/media/PickerTestImages.h"

namespace platform::media {
namespace image_encoding_test {

using testing::halvesPicture;
using testing::pixel;

// The signature shows that the right format was written, and decoding shows that the whole stream
// is usable and keeps its 64 by 32 size.
TEST(ImageEncoding, APictureEncodesAndDecodesAtItsSize) {
  const auto picture = halvesPicture(64, 32);
  struct Case {
    const char* name;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::vector<std::uint8_t> signature;
  } cases[] = {
      {"JPEG at 0.1", jpegData(picture, 0.1), {0xFF, 0xD8, 0xFF}},
      {"JPEG at 1", jpegData(picture, 1.0), {0xFF, 0xD8, 0xFF}},
      {"PNG", pngData(picture), {0x89, 'P', 'N', 'G'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.bytes);
    // std::equal reads as many encoded bytes as the signature has, so a shorter result must stop
    // the test first.
    ASSERT_GE(c.bytes->size(), c.signature.size());
    EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), c.bytes->begin()));
    auto decoded = ui::ImageData::decode(std::span<const std::uint8_t>(*c.bytes));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size().width, 64);
    EXPECT_EQ(decoded->size().height, 32);
  }
  // Relies on the order of the table: row 0 is the JPEG at 0.1, row 1 the JPEG at 1.
  EXPECT_LT(cases[0].bytes->size(), cases[1].bytes->size()) << "a lower quality takes fewer bytes";
}

// PNG is lossless, so colours can be compared exactly. In a picture 16 wide the halves meet at x =
// 8, and the samples at 2 and 13 lie on either side.
TEST(ImageEncoding, PngKeepsTheColoursExactly) {
  auto png = pngData(halvesPicture(16, 8));
  ASSERT_TRUE(png);
  auto again = ui::uikit::Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(*png), {16, 8});
  EXPECT_EQ(pixel(again, 2, 4), (testing::Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(again, 13, 4), (testing::Rgb{0, 0, 255}));
}

TEST(ImageEncoding, WhatIsNoPictureIsNotEncoded) {
  const auto notBytes = ui::uikit::Image::named("ic_close");
  // The claimed size of 4 by 4 does not make these bytes a picture; both encoders must answer with
  // an empty optional.
  const auto garbage = ui::uikit::Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(16, 0x42), {4, 4});
  for (const auto& image : {notBytes, garbage}) {
    EXPECT_FALSE(jpegData(image, 0.5));
    EXPECT_FALSE(pngData(image));
  }
}

}  // namespace image_encoding_test
}  // namespace platform::media
