// The one check of uploaded pictures: every picture the seed serves passes it, and bytes that only look
// like a picture at their start, or whose parts run past their end, do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "service/ChatUploads.h"
#include "service/PictureCheck.h"
#include "service/ProfileEndpoints.h"
#include "service/Service.h"

namespace standin::testing {
namespace picture_check_tests {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the picture check refuses, so it shows up as a failure.
std::string wholeFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes the highest byte first, as PNG and JPEG store their numbers. With width 2, the value 67
// takes shifts 8 and 0 and gives the bytes 0 and 67; higher bits that do not fit the width are
// dropped.
std::string bigEndian(std::uint32_t value, int width) {
  std::string bytes;
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
  return bytes;
}

// The length counts the data alone, not the name or the checksum. The checksum is left as four
// zero bytes, and since pictures built this way are expected to pass, the check does not compare
// it.
std::string pngChunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size()), 4) + type + data + std::string(4, '\0');
}

// The data comes to the 13 bytes a PNG header must have: 4 + 4 for the sides, one each for depth
// and colour type, and three zeros.
std::string pngHeader(std::uint32_t width, std::uint32_t height, char depth = 8, char colourType = 6) {
  return pngChunk("IHDR", bigEndian(width, 4) + bigEndian(height, 4) + depth + colourType + std::string(3, '\0'));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string png(const std::string& chunks) { return kSignature + chunks; }

// Height is written before width, as the format wants. The segment length counts its own two
// bytes: three components give 6 + 9 = 15 bytes of body and a length of 17.
std::string jpegFrame(std::uint32_t width, std::uint32_t height, int components = 3) {
  std::string body = std::string(1, 8) + bigEndian(height, 2) + bigEndian(width, 2) + static_cast<char>(components);
  for (int i = 0; i < components; ++i) body += std::string{static_cast<char>(i + 1), 0x11, 0};
  return "\xFF\xC0" + bigEndian(static_cast<std::uint32_t>(body.size() + 2), 2) + body;
}

const std::string kJpegStart("\xFF\xD8", 2);
// The length 67 is the 65 bytes of table plus the two of the length itself.
const std::string kJpegTables = "\xFF\xDB" + bigEndian(67, 2) + std::string(65, '\x01');
// Likewise 12 is 10 + 2. The explicit size is needed because the bytes contain zeros, at which a
// plain literal would end.
const std::string kJpegScan =
    "\xFF\xDA" + bigEndian(12, 2) + std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10);
const std::string kJpegEnd("\xFF\xD9", 2);

TEST(PictureCheck, EveryPictureTheSeedServesPasses) {
  std::vector<fs::path> pictures;
  for (const auto& folder : {Service::defaultMediaDir(), Service::defaultSeedDir() / "chat"})
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      auto extension = entry.path().extension();
      if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") pictures.push_back(entry.path());
    }
  // Without a minimum, empty folders would let the loop below pass without checking a single
  // picture.
  ASSERT_GT(pictures.size(), 10u) << "the seed's pictures are drawn at build time";
  for (const auto& path : pictures) {
    auto bytes = wholeFile(path);
    // Profile photos and chat uploads have entry points of their own, so each picture goes through
    // all three to show that they agree.
    EXPECT_TRUE(checkedPicture(bytes)) << path;
    EXPECT_TRUE(profilePhotoKind(bytes)) << path;
    auto chat = chatFileType(bytes);
    EXPECT_TRUE(chat && chat->kind == ChatAttachmentKind::Image) << path;
  }
}

TEST(PictureCheck, OnlyAWholeWellFormedPictureOfAllowedSizePasses) {
  const auto seedPng = wholeFile(Service::defaultSeedDir() / "chat" / "seed-dish-photo.png");
  // One byte that is no real compressed image. The small PNG passes with it, so the check looks at
  // the structure of the file and does not decode the pixels.
  const std::string data = pngChunk("IDAT", "x");
  const std::string end = pngChunk("IEND", "");
  // Leaves out the start and end marks, so that the cases can add or omit them.
  const std::string jpegBody = kJpegTables + jpegFrame(64, 48) + kJpegScan + "coded";
  // Each refused case breaks one rule in a picture that is otherwise well formed. The sizes show
  // two limits: kMaxPictureSide by 1 passes and one more on a side does not, but both sides at the
  // maximum are refused too, while 4032 by 3024 passes. "IEND" as the text of a chunk must not
  // count as the end, so the chunks have to be walked and not searched.
  struct Case {
    const char* name;
    std::string bytes;
    const char* kind;  // nullptr: refused
  } cases[] = {
      {"the seed's photo", seedPng, "png"},
      {"a small PNG", png(pngHeader(4, 3) + data + end), "png"},
      {"a palette PNG with its palette", png(pngHeader(4, 3, 8, 3) + pngChunk("PLTE", "abc") + data + end), "png"},
      {"a PNG at the largest side", png(pngHeader(kMaxPictureSide, 1) + data + end), "png"},
      {"a JPEG", kJpegStart + jpegBody + kJpegEnd, "jpg"},
      {"a grey JPEG", kJpegStart + kJpegTables + jpegFrame(8, 8, 1) + kJpegScan + kJpegEnd, "jpg"},

      {"a PNG's first bytes alone", png(std::string("\0\0\0\rIHDR", 8)), nullptr},
      {"the seed's photo cut short", seedPng.substr(0, seedPng.size() - 6), nullptr},
      {"the seed's photo with more after its end", seedPng + "<script>", nullptr},
      {"a PNG naming its end inside a chunk", png(pngHeader(4, 3) + pngChunk("tEXt", "IEND") + data), nullptr},
      {"a PNG chunk longer than the file", png(pngHeader(4, 3) + std::string("\x00\x10\x00\x00IDAT", 8) + end),
       nullptr},
      {"a PNG chunk longer than any may be", png(pngHeader(4, 3) + "\xff\xff\xff\xf0IDAT" + end), nullptr},
      {"a PNG without image data", png(pngHeader(4, 3) + end), nullptr},
      {"a PNG of no width", png(pngHeader(0, 3) + data + end), nullptr},
      {"a PNG wider than allowed", png(pngHeader(kMaxPictureSide + 1, 3) + data + end), nullptr},
      {"a PNG of every side at its longest", png(pngHeader(kMaxPictureSide, kMaxPictureSide) + data + end), nullptr},
      {"a PNG of a phone camera's photo", png(pngHeader(4032, 3024) + data + end), "png"},
      {"a PNG of an unknown depth", png(pngHeader(4, 3, 7) + data + end), nullptr},
      {"a PNG of an unknown colour type", png(pngHeader(4, 3, 8, 5) + data + end), nullptr},
      {"a palette PNG without its palette", png(pngHeader(4, 3, 8, 3) + data + end), nullptr},
      {"a PNG whose header is not first", png(data + pngHeader(4, 3) + end), nullptr},
      {"a PNG with a second header", png(pngHeader(4, 3) + pngHeader(4, 3) + data + end), nullptr},
      {"a PNG header of the wrong length", png(pngChunk("IHDR", std::string(14, '\1')) + data + end), nullptr},
      {"a PNG chunk of no name", png(pngHeader(4, 3) + pngChunk(std::string("a\0bc", 4), "") + data + end), nullptr},
      {"a JPEG without its end", kJpegStart + jpegBody, nullptr},
      {"a JPEG whose scan comes before its frame", kJpegStart + kJpegTables + kJpegScan + kJpegEnd, nullptr},
      {"a JPEG without a frame", kJpegStart + kJpegTables + kJpegEnd, nullptr},
      {"a JPEG of no height", kJpegStart + kJpegTables + jpegFrame(64, 0) + kJpegScan + kJpegEnd, nullptr},
      {"a JPEG of every side at its longest",
       kJpegStart + kJpegTables + jpegFrame(kMaxPictureSide, kMaxPictureSide) + kJpegScan + kJpegEnd, nullptr},
      {"a JPEG taller than allowed",
       kJpegStart + kJpegTables + jpegFrame(64, kMaxPictureSide + 1) + kJpegScan + kJpegEnd, nullptr},
      {"a JPEG frame of five components", kJpegStart + kJpegTables + jpegFrame(8, 8, 5) + kJpegScan + kJpegEnd,
       nullptr},
      {"a JPEG segment longer than the file", kJpegStart + "\xFF\xDB\x7f\xff" + kJpegEnd, nullptr},
      {"a JPEG with two frames", kJpegStart + kJpegTables + jpegFrame(8, 8) + jpegFrame(8, 8) + kJpegScan + kJpegEnd,
       nullptr},
      {"a JPEG's start alone", kJpegStart + "\xFF" + kJpegEnd, nullptr},
      {"text", "<svg onload=alert(1)>", nullptr},
      {"nothing", "", nullptr},
  };
  for (const auto& c : cases) {
    auto checked = checkedPicture(c.bytes);
    // A refused picture must be refused at all three entry points, or it could still get in as a
    // profile photo or a chat file.
    if (!c.kind) {
      EXPECT_FALSE(checked) << c.name;
      EXPECT_FALSE(profilePhotoKind(c.bytes)) << c.name;
      EXPECT_FALSE(chatFileType(c.bytes)) << c.name;
      continue;
    }
    // Stops the test here if there is no result, because the next line reads through it.
    ASSERT_TRUE(checked) << c.name;
    EXPECT_EQ(std::string(checked->extension), c.kind) << c.name;
    EXPECT_EQ(profilePhotoKind(c.bytes), c.kind) << c.name;
  }
}

}  // namespace picture_check_tests
}  // namespace standin::testing
