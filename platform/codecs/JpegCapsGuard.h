#pragma once

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "platform/codecs/JpegCaps.h"

namespace platform::codecs {

// Holds one decompressor to the caps: put on after jpeg_create_decompress and before the header is read, and
// kept until the read ends. Past either cap the read fails through the decompressor's own error_exit, as a
// corrupt file does.
class JpegCapsGuard {
public:
  JpegCapsGuard() = default;
  JpegCapsGuard(const JpegCapsGuard&) = delete;
  JpegCapsGuard& operator=(const JpegCapsGuard&) = delete;

  void install(jpeg_decompress_struct& info, const JpegCaps& caps = {});

private:
  static void watchScans(j_common_ptr info);

  jpeg_progress_mgr progress_{};
  int maximumScans_ = 0;
};

}  // namespace platform::codecs
