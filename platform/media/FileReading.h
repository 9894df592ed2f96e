#pragma once

// A file read with a cap on what it may cost, whatever the file does while it is read: a file that grows, or is
// a pipe or a device rather than a file, is never read past the cap or waited on.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::media {

// The bytes of the regular file at `path`, at most `maximumBytes` of them: nothing (and `why`) for a missing or
// empty file, one that is not a regular file, or one that holds more than the cap by the time it is read.
std::optional<std::vector<std::uint8_t>> readFileAtMost(const std::filesystem::path& path, std::size_t maximumBytes,
                                                        std::string* why = nullptr);

}  // namespace platform::media
