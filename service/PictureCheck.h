#pragma once

// The one check of a picture a diner uploads (a profile photo, a chat attachment): its whole structure is
// walked from the first byte to the last before anything keeps it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "config/InputCaps.h"

namespace standin {

inline constexpr std::uint32_t kMaxPictureSide = yumbora::config::kUploadCaps.maximumPictureSide;
// What a picture costs once decoded: a phone camera's photo, not every side at its longest.
inline constexpr std::uint64_t kMaxPicturePixels = yumbora::config::kUploadCaps.maximumPicturePixels;

struct CheckedPicture {
  const char* extension;  // "png", "jpg"
  const char* mimeType;   // "image/png", "image/jpeg"
  std::uint32_t width;
  std::uint32_t height;
};

// A PNG: the signature, then well-formed chunks that each fit, IHDR first (a valid size, depth and colour
// type), image data, and IEND as the very last bytes. A JPEG: start of image, segments that each fit, a
// frame (a valid size and components) before any scan, and end of image as the very last bytes. Either
// at most `maxSide` a side and kMaxPicturePixels in all. Nothing for anything else.
std::optional<CheckedPicture> checkedPicture(std::string_view bytes, std::uint32_t maxSide = kMaxPictureSide);

}  // namespace standin
