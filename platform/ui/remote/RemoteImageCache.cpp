#include "platform/ui/remote/RemoteImageCache.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace platform::ui::remote {

namespace {

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

RemoteImageCache::RemoteImageCache(std::filesystem::path directory, std::size_t memoryCount)
    : directory_(std::move(directory)), memoryCount_(std::max<std::size_t>(1, memoryCount)) {}

std::filesystem::path RemoteImageCache::fileFor(const std::string& url) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.img", static_cast<unsigned long long>(fnv1a(url)));
  return directory_ / name;
}

std::shared_ptr<const DecodedImage> RemoteImageCache::memoryImage(const std::string& url) {
  std::lock_guard lock(mutex_);
  auto it = memory_.find(url);
  if (it == memory_.end()) return nullptr;
  it->second.second = ++clock_;
  return it->second.first;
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
  memory_[url] = {std::move(image), ++clock_};
  while (memory_.size() > memoryCount_) {
    auto oldest = memory_.begin();
    for (auto it = memory_.begin(); it != memory_.end(); ++it)
      if (it->second.second < oldest->second.second) oldest = it;
    memory_.erase(oldest);
  }
}

void RemoteImageCache::store(const std::string& url, std::shared_ptr<const DecodedImage> image,
                             const std::vector<std::uint8_t>& bytes) {
  {
    std::lock_guard lock(mutex_);
    remember(url, std::move(image));
  }
  if (url.find('\n') != std::string::npos) return;
  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  // Written aside and renamed, so a reader never sees half a file.
  auto target = fileFor(url);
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
  std::filesystem::rename(temporary, target, ec);
}

void RemoteImageCache::remove(const std::string& url) {
  {
    std::lock_guard lock(mutex_);
    memory_.erase(url);
  }
  std::error_code ec;
  std::filesystem::remove(fileFor(url), ec);
}

void RemoteImageCache::clearMemory() {
  std::lock_guard lock(mutex_);
  memory_.clear();
}

}  // namespace platform::ui::remote
