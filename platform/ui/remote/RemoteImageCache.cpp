/*
 * Keeps pictures at two levels: decoded ones in a list bounded by bytes, and the downloaded bytes
 * in files named by a hash of the URL. Storing fills both levels, and removing clears both. The
 * mutex guards only the memory list; file work runs outside it, so slow disk access does not hold
 * up lookups in memory.
 */
#include "platform/ui/remote/RemoteImageCache.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform::ui::remote {

namespace {

// Gives the same value in every run, which the file names depend on: changing a constant would
// leave the stored files unfound.
std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

std::size_t RemoteImageCache::memoryBudgetAt(double scale) {
  constexpr double kScreenPoints = 390.0 * 844.0, kScreens = 3, kBytesAPixel = 4;
  const double bytes = kScreens * kScreenPoints * scale * scale * kBytesAPixel;
  // Scale 1 gives 3,949,920 bytes and scale 2 gives 15,799,680; scale 3 would give 35,549,280 and
  // is held to the cap of 16,777,216.
  return bytes >= double(kMemoryByteBudget) ? kMemoryByteBudget : static_cast<std::size_t>(bytes);
}

// `trim_` is declared last, so the list and the mutex its callback uses exist before it is
// registered.
RemoteImageCache::RemoteImageCache(std::filesystem::path directory, std::size_t memoryBytes)
    : directory_(std::move(directory)), memory_(memoryBytes), trim_(MemoryTrim::add([this] { dropUnheld(); })) {}

RemoteImageCache::~RemoteImageCache() { MemoryTrim::remove(trim_); }

void RemoteImageCache::dropUnheld() {
  std::lock_guard lock(mutex_);
  // A count of 1 is the list's own reference. Lookups copy the pointer under this same lock, so
  // none can take it between the test and the drop.
  memory_.dropEvery([](const Remembered& r) { return r.image.use_count() == 1; });
}

std::filesystem::path RemoteImageCache::fileFor(const std::string& url) const {
  // Sixteen hex digits, the extension and the terminator take 21 of the 32 characters.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.img", static_cast<unsigned long long>(fnv1a(url)));
  return directory_ / name;
}

std::shared_ptr<const DecodedImage> RemoteImageCache::memoryImage(const std::string& url, Size box) {
  std::lock_guard lock(mutex_);
  auto* found = memory_.find(
      [&](const Remembered& r) { return r.url == url && r.image->covers(box) && !r.image->keepsFarMoreThan(box); });
  return found ? found->image : nullptr;
}

std::optional<std::vector<std::uint8_t>> RemoteImageCache::diskBytes(const std::string& url) const {
  std::ifstream in(fileFor(url), std::ios::binary);
  if (!in) return std::nullopt;
  // The first line names the URL, so two URLs with one file name never swap pictures.
  std::string stored;
  if (!std::getline(in, stored) || stored != url) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) return std::nullopt;
  return bytes;
}

void RemoteImageCache::remember(const std::string& url, std::shared_ptr<const DecodedImage> image) {
  std::lock_guard lock(mutex_);
  // Dropping first keeps one entry per URL, so a copy decoded for another box replaces the old
  // one. A null image just forgets the URL.
  memory_.drop([&](const Remembered& r) { return r.url == url; });
  if (image) {
    // Measured before the pointer is moved away on the next line.
    const std::size_t bytes = image->pixelBytes();
    memory_.keep({url, std::move(image)}, bytes);
  }
}

void RemoteImageCache::store(const std::string& url, std::shared_ptr<const DecodedImage> image,
                             const std::vector<std::uint8_t>& bytes) {
  remember(url, std::move(image));
  // A line break in the URL would spoil the file's first line, so such a picture stays in memory
  // only.
  if (url.find('\n') != std::string::npos) return;
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  // Written aside and renamed, so a reader never sees half a file.
  auto target = fileFor(url);
  // The temporary sits beside its target, since a rename cannot cross file systems.
  auto temporary = target;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out << url << '\n';
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return;
    }
  }
  // A failure lands in `ec` and is not reported: the disk copy is optional.
  std::filesystem::rename(temporary, target, ec);
}

void RemoteImageCache::remove(const std::string& url) {
  {
    std::lock_guard lock(mutex_);
    memory_.drop([&](const Remembered& r) { return r.url == url; });
  }
  std::error_code ec;
  std::filesystem::remove(fileFor(url), ec);
}

void RemoteImageCache::clearMemory() {
  std::lock_guard lock(mutex_);
  memory_.clear();
}

std::size_t RemoteImageCache::memoryBytes() const {
  std::lock_guard lock(mutex_);
  return memory_.bytesHeld();
}

}  // namespace platform::ui::remote
