#pragma once

#include <cstddef>

#include "config/InputCaps.h"

namespace platform::codecs {

// What a picture may claim before any of its pixels are allocated, and the one rule that holds it to that, as
// every reader of pictures (the app's decoders, the push picture plug-in, the stand-in) applies them.
using PictureCaps = yumbora::config::PictureCaps;

// A push's picture as the plug-in downloads it and the app's banner reads it.
inline constexpr std::size_t kMaximumPushPictureBytes = yumbora::config::kStillPictureCaps.maximumAttachmentBytes;

}  // namespace platform::codecs
