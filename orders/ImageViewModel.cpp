/*
 * Keeps a map from key to picture beside a list of keys in order of use. Each map entry holds its
 * key's iterator in that list, so the two have to change together.
 */
#include "orders/ImageViewModel.h"

namespace yumbora {

// With a capacity of 0 no cache is made: lookups miss and `show` just sets the image.
ImageViewModel::ImageViewModel(std::size_t capacity) {
  if (capacity > 0) imageCache = Cache{.capacity = capacity, .recent = {}, .pictures = {}};
}

ImageViewModel::Picture ImageViewModel::cached(const std::string& key) {
  if (!imageCache) return nullptr;
  auto found = imageCache->pictures.find(key);
  if (found == imageCache->pictures.end()) return nullptr;
  // `splice` relinks the node without copying it, so the iterator stored in the map stays valid.
  imageCache->recent.splice(imageCache->recent.begin(), imageCache->recent, found->second.second);
  return found->second.first;
}

void ImageViewModel::show(const std::string& key, Picture picture) {
  // A null picture is shown but not stored, and a picture already kept under the key stays.
  if (imageCache && picture) {
    auto& cache = *imageCache;
    auto found = cache.pictures.find(key);
    if (found != cache.pictures.end()) {
      cache.recent.erase(found->second.second);
      cache.pictures.erase(found);
    }
    cache.recent.push_front(key);
    cache.pictures.emplace(key, std::make_pair(picture, cache.recent.begin()));
    while (cache.pictures.size() > cache.capacity) {
      // The key is read from the list's back, so the map entry has to go before `pop_back`. With
      // capacity 2 and keys b, a, adding c gives c, b, a, and a is dropped.
      cache.pictures.erase(cache.recent.back());
      cache.recent.pop_back();
    }
  }
  image = std::move(picture);
}

bool ImageViewModel::showCached(const std::string& key) {
  auto picture = cached(key);
  if (!picture) return false;
  image = std::move(picture);
  return true;
}

void ImageViewModel::clear() {
  if (imageCache) {
    imageCache->recent.clear();
    imageCache->pictures.clear();
  }
  image = Picture{};
}

}  // namespace yumbora
