#include "platform/codecs/JpegCapsGuard.h"

#include <type_traits>

#include <jerror.h>

namespace platform::codecs {

void JpegCapsGuard::install(jpeg_decompress_struct& info, const JpegCaps& caps) {
  // Past it libjpeg-turbo asks for a backing store, which it is built without: the read fails.
  info.mem->max_memory_to_use = caps.workingMemory;
  maximumScans_ = caps.maximumScans;
  progress_.progress_monitor = watchScans;
  info.progress = &progress_;
}

void JpegCapsGuard::watchScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
  // The monitor is the guard's first member, so the guard is found from it.
  static_assert(std::is_standard_layout_v<JpegCapsGuard>);
  auto* guard = reinterpret_cast<JpegCapsGuard*>(info->progress);
  if (decompressor->input_scan_number > guard->maximumScans_) ERREXIT(info, JERR_NOTIMPL);
}

}  // namespace platform::codecs
