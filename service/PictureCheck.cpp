/*
 * Decides from the bytes alone whether an upload is a PNG or a JPEG, and reads its size on the
 * way. Each format has a walker that steps from one length-prefixed block to the next, checks that
 * the block fits and gives up at the first rule broken. Compressed image data is stepped over, not
 * decoded. Both walkers hold the sides to the same caps, and a picture comes back only once the
 * walk reaches its proper end.
 */
#include "service/PictureCheck.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

// Reads big-endian, the byte order of both formats: the bytes 01 02 give 1 * 256 + 2 = 258. The
// caller must already know that `width` bytes lie at `at`, and more than four would not fit the
// result.
std::uint32_t pictureNumber(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The caps an upload is held to, at most `maxSide` a side.
yumbora::config::PictureCaps uploadCaps(std::uint32_t maxSide) {
  auto caps = yumbora::config::kUploadPictureCaps;
  // `maxSide` can only tighten the configured cap. The smaller value is taken while still
  // unsigned, so a huge `maxSide` cannot turn negative in the cast.
  caps.maximumSide = static_cast<int>(std::min<std::uint32_t>(maxSide, std::uint32_t(caps.maximumSide)));
  return caps;
}

// An animated PNG's frames count as the app counts them: each a whole canvas kept decoded.
bool validSides(std::uint32_t width, std::uint32_t height, std::uint32_t maxSide, std::uint32_t frames = 1) {
  return uploadCaps(maxSide).fits(width, height, frames);
}

bool validPngDepth(unsigned depth, unsigned colourType) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

std::optional<CheckedPicture> checkedPng(std::string_view bytes, std::uint32_t maxSide) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes.starts_with(kSignature)) return std::nullopt;
  std::size_t at = kSignature.size();
  CheckedPicture picture{"png", "image/png", 0, 0};
  bool header = false, palette = false, data = false;
  unsigned colourType = 0;
  std::uint32_t frames = 1;
  while (true) {
    // A chunk takes at least 12 bytes: length, type and checksum, four each. `at` never passes the
    // end, so the subtraction cannot wrap.
    if (bytes.size() - at < 12) return std::nullopt;
    auto length = pictureNumber(bytes, at, 4);
    auto type = bytes.substr(at + 4, 4);
    // The length is compared with what is left rather than added to `at`: with 20 bytes left, a
    // body of 8 still fits and one of 9 does not.
    if (length > 0x7fffffffu || bytes.size() - at - 12 < length) return std::nullopt;
    for (char c : type)
      if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    auto body = at + 8;
    if (!header) {
      // Thirteen bytes of header make the fixed offsets below readable, and the canvas size is
      // known before a later chunk is measured against it.
      if (type != "IHDR" || length != 13) return std::nullopt;
      picture.width = pictureNumber(bytes, body, 4);
      picture.height = pictureNumber(bytes, body + 4, 4);
      auto depth = static_cast<unsigned char>(bytes[body + 8]);
      colourType = static_cast<unsigned char>(bytes[body + 9]);
      if (!validSides(picture.width, picture.height, maxSide) || !validPngDepth(depth, colourType) ||
          bytes[body + 10] != 0 || bytes[body + 11] != 0 || static_cast<unsigned char>(bytes[body + 12]) > 1)
        return std::nullopt;
      header = true;
    } else if (type == "IHDR") {
      return std::nullopt;
    } else if (type == "PLTE") {
      // Three bytes an entry and at most 256 entries, so no more than 768 bytes, and before any
      // image data.
      if (data || length == 0 || length % 3 != 0 || length > 256 * 3) return std::nullopt;
      palette = true;
    } else if (type == "IDAT") {
      if (colourType == 3 && !palette) return std::nullopt;
      data = true;
    } else if (type == "acTL") {
      if (length < 8 || data) return std::nullopt;
      // Kept until IEND, where the size is checked again with every frame counted.
      frames = pictureNumber(bytes, body, 4);
    } else if (type == "fcTL") {
      // An animation frame lies inside the canvas.
      if (length < 26) return std::nullopt;
      // Held in 64 bits so the sums below cannot wrap: in 32 bits an offset of 0xFFFFFFFF plus a
      // width of 2 would come to 1 and pass.
      const std::uint64_t width = pictureNumber(bytes, body + 4, 4), height = pictureNumber(bytes, body + 8, 4);
      const std::uint64_t x = pictureNumber(bytes, body + 12, 4), y = pictureNumber(bytes, body + 16, 4);
      if (width == 0 || height == 0 || x + width > picture.width || y + height > picture.height) return std::nullopt;
    } else if (type == "IEND") {
      // The end, and nothing after it.
      if (length != 0 || !data || at + 12 != bytes.size() ||
          !validSides(picture.width, picture.height, maxSide, frames))
        return std::nullopt;
      return picture;
    }
    at += 12 + length;
  }
}

bool isFrameMarker(unsigned marker) {
  // C4, C8 and CC lie in the range of frame headers but are not frames: Huffman tables, a reserved
  // marker and arithmetic coding settings.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<CheckedPicture> checkedJpeg(std::string_view bytes, std::uint32_t maxSide) {
  if (bytes.size() < 4 || bytes.substr(0, 3) != "\xFF\xD8\xFF" || !bytes.ends_with("\xFF\xD9")) return std::nullopt;
  CheckedPicture picture{"jpg", "image/jpeg", 0, 0};
  bool frame = false;
  // Just past the start of image, on the 0xFF of the first segment's marker.
  std::size_t at = 2;
  while (bytes.size() - at >= 4) {
    if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
    auto marker = static_cast<unsigned char>(bytes[at + 1]);
    if (marker == 0xFF) {  // fill bytes
      ++at;
      continue;
    }
    // Markers that stand alone have no place before the scan.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9) || marker == 0x00) return std::nullopt;
    auto length = pictureNumber(bytes, at + 2, 2);
    // A segment's length counts its own two bytes but not the marker, so 2 is an empty segment,
    // and the step to the next one is 2 + length.
    if (length < 2 || bytes.size() - at - 2 < length) return std::nullopt;
    auto body = at + 4;
    if (isFrameMarker(marker)) {
      // One frame only. A length of 8 leaves the six body bytes read below.
      if (frame || length < 8) return std::nullopt;
      auto precision = static_cast<unsigned char>(bytes[body]);
      picture.height = pictureNumber(bytes, body + 1, 2);
      picture.width = pictureNumber(bytes, body + 3, 2);
      auto components = static_cast<unsigned char>(bytes[body + 5]);
      if ((precision != 8 && precision != 12) || !validSides(picture.width, picture.height, maxSide) ||
          components < 1 || components > 4 || length != 8u + 3u * components)
        return std::nullopt;
      frame = true;
    } else if (marker == 0xDA) {
      // The scan: its header must fit, and its coded data runs to the end of image the bytes end with.
      if (!frame || length < 6 || bytes.size() - at - 2 - length < 2) return std::nullopt;
      return picture;
    }
    at += 2 + length;
  }
  // The bytes ran out before any scan.
  return std::nullopt;
}

}  // namespace

std::optional<CheckedPicture> checkedPicture(std::string_view bytes, std::uint32_t maxSide) {
  // The two signatures differ from the first byte, so a PNG refused here is refused by the JPEG
  // walk as well.
  if (auto png = checkedPng(bytes, maxSide)) return png;
  return checkedJpeg(bytes, maxSide);
}

}  // namespace standin
