#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// At a start: removes from the two upload folders every file no stored record names, which a crash between
// writing a file and writing its record (or between a record and the file it replaced) left, with any
// unfinished ".part" file.
void removeUnnamedUploads(Store& store, const std::filesystem::path& photoDir, const std::filesystem::path& chatDir);

}  // namespace standin
