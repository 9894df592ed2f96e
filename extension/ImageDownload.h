#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/codecs/PictureCaps.h"

namespace lumipush {

struct DownloadLimits {
  std::size_t maximumBytes = platform::codecs::kMaximumPushPictureBytes;
  std::chrono::milliseconds deadline{20'000};
};

// Reads the whole body of one GET with libcurl: an HTTP 200 within the deadline and the size cap, no
// redirects followed, certificates checked. Nothing on any failure. `cancelled` ends it early.
std::optional<std::vector<std::uint8_t>> downloadImage(const std::string& address, const DownloadLimits& limits,
                                                       const std::atomic<bool>& cancelled);

}  // namespace lumipush
