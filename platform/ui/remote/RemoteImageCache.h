#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/remote/DecodedImage.h"
#include "platform/ui/render/MemoryTrim.h"
#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui::remote {

// Downloaded pictures by URL: decoded in memory (the most recently used ones, within a budget of the bytes
// their pixels take) and as the original bytes on disk, one file per URL that names the URL it holds. Safe
// from any thread.
class RemoteImageCache {
public:
  static constexpr std::size_t kMemoryByteBudget = 16 * 1024 * 1024;
  // The budget of pictures drawn at `scale` pixels a point: the pixels of three screens, some 4 MB at one
  // pixel a point, and never more than kMemoryByteBudget.
  static std::size_t memoryBudgetAt(double scale);
  explicit RemoteImageCache(std::filesystem::path directory, std::size_t memoryBytes = kMemoryByteBudget);
  ~RemoteImageCache();
  RemoteImageCache(const RemoteImageCache&) = delete;
  RemoteImageCache& operator=(const RemoteImageCache&) = delete;

  // The picture kept for the URL when its pixels fill `box` (pixels; empty: the whole picture) and are not
  // far more than the box needs.
  std::shared_ptr<const DecodedImage> memoryImage(const std::string& url, Size box = {});
  // The bytes stored for the URL; nothing when absent, unreadable or holding another URL.
  std::optional<std::vector<std::uint8_t>> diskBytes(const std::string& url) const;
  // Keeps the decoded picture in memory and its bytes on disk.
  void store(const std::string& url, std::shared_ptr<const DecodedImage> image, const std::vector<std::uint8_t>& bytes);
  // Keeps the decoded picture in memory only (its bytes came from the disk).
  void remember(const std::string& url, std::shared_ptr<const DecodedImage> image);
  void remove(const std::string& url);
  void clearMemory();
  // Lets go of the decoded pictures nothing but the cache holds (a screen that showed them was left).
  void dropUnheld();
  // The bytes the decoded pictures kept in memory take.
  std::size_t memoryBytes() const;

  const std::filesystem::path& directory() const { return directory_; }

private:
  std::filesystem::path fileFor(const std::string& url) const;
  struct Remembered {
    std::string url;
    std::shared_ptr<const DecodedImage> image;
  };

  std::filesystem::path directory_;
  mutable std::mutex mutex_;
  RecentlyUsedBudget<Remembered> memory_;
  MemoryTrim::Registration trim_;
};

}  // namespace platform::ui::remote
