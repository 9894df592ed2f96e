#pragma once

#include <filesystem>
#include <string_view>

namespace standin {

// Writes `bytes` to `path` so that after a crash the file is either whole or absent: into "<path>.part",
// synced, then renamed over `path`, the folder synced too. False (and nothing at `path`) when it cannot.
bool writeFileDurably(const std::filesystem::path& path, std::string_view bytes);

}  // namespace standin
