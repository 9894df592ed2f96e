#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/remote/DecodedImage.h"

namespace platform::ui::remote {

// Downloaded pictures by URL: decoded in memory (the most recent ones, up to a count) and as the original
// bytes on disk, one file per URL that names the URL it holds. Safe from any thread.
class RemoteImageCache {
public:
  RemoteImageCache(std::filesystem::path directory, std::size_t memoryCount = 100);

  std::shared_ptr<const DecodedImage> memoryImage(const std::string& url);
  // The bytes stored for the URL; nothing when absent, unreadable or holding another URL.
  std::optional<std::vector<std::uint8_t>> diskBytes(const std::string& url) const;
  void store(const std::string& url, std::shared_ptr<const DecodedImage> image, const std::vector<std::uint8_t>& bytes);
  void remove(const std::string& url);
  void clearMemory();

  const std::filesystem::path& directory() const { return directory_; }

private:
  std::filesystem::path fileFor(const std::string& url) const;
  void remember(const std::string& url, std::shared_ptr<const DecodedImage> image);

  std::filesystem::path directory_;
  std::size_t memoryCount_;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<std::shared_ptr<const DecodedImage>, std::uint64_t>> memory_;
  std::uint64_t clock_ = 0;
};

}  // namespace platform::ui::remote
