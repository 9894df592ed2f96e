#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/codecs/JpegCaps.h"

namespace lumipush {

// The largest picture the app's UI layer draws (its RasterLimits): past these it would refuse the file.
struct PictureLimits {
  int maximumSide = 8192;
  std::int64_t maximumPixels = 4096 * 4096;
  // An animation's frames, each counted as the whole canvas.
  std::int64_t maximumAnimationPixels = 8 * 1024 * 1024;
  std::size_t maximumFrames = 300;
  // The decoder's working memory and scans, as the app's own JPEG decoder holds them.
  platform::codecs::JpegCaps jpeg;
};

struct CheckedPicture {
  std::string typeHint;   // "public.jpeg", "public.png" or "com.compuserve.gif"
  std::string extension;  // ".jpg", ".png" or ".gif"
  int width = 0;
  int height = 0;
};

// Decodes the bytes in full as a JPEG, PNG or GIF (told by the bytes, whatever the address or the server
// said) and checks the size against the limits. Nothing when they are no such picture.
std::optional<CheckedPicture> checkPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});

}  // namespace lumipush
