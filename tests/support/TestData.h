#pragma once

#include <cstdlib>
#include <filesystem>

namespace yumbora::testing {

// The tests/ folder of the sources, where the files tests read (pictures, corpora, reference drawings) are:
// YUMBORA_TEST_DATA when set (ctest sets it), else the folder the build was configured from, so a test
// program runs by hand from any folder.
inline std::filesystem::path testDataFolder() {
  if (const char* data = std::getenv("YUMBORA_TEST_DATA"); data && *data) return data;
  return YUMBORA_TEST_DATA_DIR;
}

}  // namespace yumbora::testing
