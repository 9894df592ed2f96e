#pragma once

// The stand-in seeds its data on its first start, which costs most of a second under the sanitizers, and nearly
// every test starts one on an empty folder. A test program seeds once for each seed and work factor it meets and
// gives each test's empty data folder a copy of that seeded folder: the same SQLite file a first start makes.
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <system_error>

#include "service/Service.h"

namespace yumbora::testing {

class SeededServiceData {
public:
  // Fills `options.dataDir` with seeded data unless it holds data already (a restart keeps its own).
  static void copyInto(const standin::ServiceOptions& options) {
    namespace fs = std::filesystem;
    if (fs::exists(options.dataDir / "service.sqlite")) return;
    static SeededServiceData seeded;
    const fs::path& from = seeded.folderFor(options);
    fs::create_directories(options.dataDir);
    fs::copy(from, options.dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  ~SeededServiceData() {
    for (const auto& [key, folder] : folders_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }

private:
  const std::filesystem::path& folderFor(const standin::ServiceOptions& options) {
    std::lock_guard lock(mutex_);
    const std::string key = options.seedDir.string() + '\n' + std::to_string(options.passwordIterations);
    auto found = folders_.find(key);
    if (found != folders_.end()) return found->second;
    std::random_device random;
    auto folder = std::filesystem::temp_directory_path() / ("yumbora-seeded-" + std::to_string(random()));
    standin::ServiceOptions seeding;
    seeding.dataDir = folder;
    seeding.seedDir = options.seedDir;
    seeding.passwordIterations = options.passwordIterations;
    {
      standin::Service service(std::move(seeding));
      service.start();
    }
    return folders_.emplace(key, folder).first->second;
  }

  std::mutex mutex_;
  std::map<std::string, std::filesystem::path> folders_;
};

}  // namespace yumbora::testing
