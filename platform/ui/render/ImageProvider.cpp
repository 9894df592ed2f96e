#include "platform/ui/render/ImageProvider.h"

#include <map>
#include <mutex>

namespace platform::ui {

namespace {
std::shared_ptr<const ImageProvider>& installed() {
  static std::shared_ptr<const ImageProvider> provider = std::make_shared<BytesImageProvider>();
  return provider;
}

// Decoded inline pictures, by the bytes they came from (held weakly so a freed buffer's address can't match).
struct BytesCache {
  std::mutex mutex;
  std::map<const void*, std::pair<std::weak_ptr<const std::vector<std::uint8_t>>, std::shared_ptr<const ImageData>>>
      entries;
};
BytesCache& bytesCache() {
  static BytesCache cache;
  return cache;
}
}  // namespace

const ImageProvider& ImageProvider::current() { return *installed(); }

void ImageProvider::install(std::shared_ptr<const ImageProvider> provider) {
  installed() = provider ? std::move(provider) : std::make_shared<BytesImageProvider>();
}

std::shared_ptr<const ImageData> BytesImageProvider::image(const ImageSource& source) const {
  if (source.kind != ImageSource::Kind::Bytes || !source.bytes) return nullptr;
  auto& cache = bytesCache();
  std::lock_guard lock(cache.mutex);
  for (auto it = cache.entries.begin(); it != cache.entries.end();)
    it = it->second.first.expired() ? cache.entries.erase(it) : std::next(it);
  auto& entry = cache.entries[source.bytes.get()];
  if (entry.first.lock() != source.bytes) entry = {source.bytes, ImageData::decode(*source.bytes)};
  return entry.second;
}

}  // namespace platform::ui
