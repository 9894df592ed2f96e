#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/render/ImageData.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// One picture a view can watch, and pictures kept by name so a name seen before shows without decoding again.
// The cache keeps the most recently used `capacity` pictures; nothing in the app uses this holder yet.
class ImageViewModel : public platform::ui::ObservableObject {
public:
  using Picture = std::shared_ptr<const platform::ui::ImageData>;

  // Announces before every change, like any published property.
  platform::ui::Published<Picture> image{this};

  explicit ImageViewModel(std::size_t capacity = 50);

  // Keeps `picture` under `key` (replacing what was there) and shows it.
  void show(const std::string& key, Picture picture);
  // Shows the picture kept under `key`; false, and the image unchanged, when none is kept.
  bool showCached(const std::string& key);
  // The picture kept under `key`, counted as a use.
  Picture cached(const std::string& key);
  // Forgets every kept picture and shows none.
  void clear();

  std::size_t cachedCount() const { return imageCache ? imageCache->pictures.size() : 0; }

private:
  struct Cache {
    std::size_t capacity;
    std::list<std::string> recent;  // most recent first
    std::map<std::string, std::pair<Picture, std::list<std::string>::iterator>> pictures;
  };
  std::optional<Cache> imageCache;
};

}  // namespace yumbora
