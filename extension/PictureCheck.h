#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/codecs/JpegCaps.h"
#include "platform/codecs/PictureCaps.h"

namespace lumipush {

// The largest picture the app's UI layer draws (the caps its decoders share): past these it would refuse the
// file. An animated PNG counts its frames, as the app counts them.
struct PictureLimits : platform::codecs::PictureCaps {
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
