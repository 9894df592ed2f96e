/*
 * Creates a uniquely named directory on construction and deletes it with all its contents on
 * destruction.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace platform::security::testing {

// A fresh directory under the system's temporary folder, removed afterwards.
class TemporaryDirectory {
public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yumbora-security-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    // The overload with an error code does not throw for file system errors, which would end the
    // process from a destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same directory a second time, while the other object may still be
  // using it.
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

}  // namespace platform::security::testing
