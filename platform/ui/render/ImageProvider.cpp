#include "platform/ui/render/ImageProvider.h"

#include <mutex>

#include "platform/ui/render/MemoryTrim.h"
#include "platform/ui/render/RasterDecoder.h"
#include "platform/ui/render/RecentlyUsedBudget.h"

namespace platform::ui {

namespace {
std::shared_ptr<const ImageProvider>& installed() {
  static std::shared_ptr<const ImageProvider> provider = std::make_shared<BytesImageProvider>();
  return provider;
}

// Decoded inline pictures, by the bytes they came from (held weakly so a freed buffer's address can't match).
struct DecodedBytesEntry {
  const void* key;
  std::weak_ptr<const std::vector<std::uint8_t>> bytes;
  std::shared_ptr<const ImageData> image;
};
struct DecodedBytesCache {
  std::mutex mutex;
  RecentlyUsedBudget<DecodedBytesEntry> entries{BytesImageProvider::kDecodedByteBudget};
};
DecodedBytesCache& decodedBytesCache() {
  static DecodedBytesCache cache;
  // Pictures of bytes that are gone go once a screen was left.
  static const MemoryTrim::Registration trim = MemoryTrim::add([] {
    std::lock_guard lock(cache.mutex);
    cache.entries.dropEvery([](const DecodedBytesEntry& e) { return e.bytes.expired(); });
  });
  (void)trim;
  return cache;
}

bool sameBytes(const DecodedBytesEntry& entry, const ImageSource& source) {
  return entry.key == source.bytes.get() && entry.bytes.lock() == source.bytes;
}
}  // namespace

const ImageProvider& ImageProvider::current() { return *installed(); }

void ImageProvider::install(std::shared_ptr<const ImageProvider> provider) {
  installed() = provider ? std::move(provider) : std::make_shared<BytesImageProvider>();
}

std::shared_ptr<const ImageData> BytesImageProvider::image(const ImageSource& source) const {
  if (source.kind != ImageSource::Kind::Bytes) return nullptr;
  if (source.decoded) return source.decoded;
  if (!source.bytes) return nullptr;
  auto& cache = decodedBytesCache();
  {
    std::lock_guard lock(cache.mutex);
    if (auto* entry = cache.entries.find([&](const DecodedBytesEntry& e) { return sameBytes(e, source); }))
      return entry->image;
  }
  auto decoded = ImageData::decode(*source.bytes);
  if (!decoded) return nullptr;
  std::lock_guard lock(cache.mutex);
  // Pictures of bytes that are gone, or of an earlier buffer at this address, are let go first.
  for (bool dropped = true; dropped;) {
    dropped = false;
    cache.entries.drop(
        [&](const DecodedBytesEntry& e) { return dropped = e.key == source.bytes.get() || e.bytes.expired(); });
  }
  // A picture too large to keep is still drawn; a vector one is counted by its document's bytes.
  const std::size_t bytes = decoded->isVector() ? source.bytes->size() : decoded->pixelBytes();
  cache.entries.keep({source.bytes.get(), source.bytes, decoded}, bytes);
  return decoded;
}

std::optional<Size> BytesImageProvider::imageSize(const ImageSource& source) {
  if (source.kind != ImageSource::Kind::Bytes) return std::nullopt;
  if (source.decoded) return source.decoded->size();
  if (!source.bytes) return std::nullopt;
  {
    auto& cache = decodedBytesCache();
    std::lock_guard lock(cache.mutex);
    if (auto* entry = cache.entries.find([&](const DecodedBytesEntry& e) { return sameBytes(e, source); }))
      return entry->image->size();
  }
  if (auto header = probeRaster(*source.bytes)) return Size{double(header->width), double(header->height)};
  // A document's size needs it parsed; rasters that fail their checks have none.
  if (sniffRaster(*source.bytes)) return std::nullopt;
  auto decoded = BytesImageProvider().image(source);
  return decoded ? std::optional(decoded->size()) : std::nullopt;
}

std::size_t BytesImageProvider::keptBytes() {
  auto& cache = decodedBytesCache();
  std::lock_guard lock(cache.mutex);
  return cache.entries.bytesHeld();
}

void BytesImageProvider::clearKept() {
  auto& cache = decodedBytesCache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
}

}  // namespace platform::ui
