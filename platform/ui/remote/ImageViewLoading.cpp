/*
 * Puts a placeholder in an image view and later swaps in the loaded picture, still or animated.
 * Each call records a fresh generation for its view in a shared map, and the loader's answer is
 * used only while the view lives and that generation is still the latest.
 */
#include "platform/ui/remote/ImageViewLoading.h"

#include <cstdint>
#include <map>
#include <vector>

namespace platform::ui::remote {

namespace {

struct Pending {
  std::weak_ptr<uikit::View> view;
  std::uint64_t generation = 0;
};

// Main thread only: the latest request of each image view.
std::map<const uikit::View*, Pending>& requests() {
  static std::map<const uikit::View*, Pending> all;
  return all;
}

std::uint64_t nextGeneration() {
  static std::uint64_t g = 0;
  return ++g;
}

}  // namespace

void setRemoteImage(uikit::ImageView& view, std::optional<std::string> url, std::optional<uikit::Image> placeholder,
                    RemoteImageOptions options, RemoteImageLoader* loader) {
  auto& all = requests();
  // Entries stay after their answer arrives, so views that are gone are swept here on each call.
  std::erase_if(all, [](const auto& entry) { return entry.second.view.expired(); });
  std::uint64_t generation = nextGeneration();
  // Recorded before the URL is checked, so a call without a loadable URL also cancels an earlier
  // load's answer.
  all[&view] = Pending{view.weak_from_this(), generation};
  view.setImage(placeholder);
  if (!url || !isLoadableImageURL(*url)) return;
  // The view must be owned by a shared_ptr: otherwise this is empty and the answer is dropped.
  std::weak_ptr<uikit::View> weak = view.weak_from_this();
  const uikit::View* key = &view;
  (loader ? *loader : RemoteImageLoader::shared())
      .load(*url, options, [weak, key, generation](const RemoteImageResult& result) {
        auto v = weak.lock();
        if (!v || !result.image || result.image->frames.empty()) return;
        auto it = requests().find(key);
        // If the first call took generation 1 and a second took 2, the first one's answer finds 2
        // here and is ignored.
        if (it == requests().end() || it->second.generation != generation) return;
        auto* imageView = static_cast<uikit::ImageView*>(v.get());
        const DecodedImage& image = *result.image;
        if (!image.isAnimated()) {
          auto still = uikit::Image::fromBytes(image.frames.front().bytes, image.size);
          // A still picture has no bytes, so its decoded pixels have to be attached.
          still.source.decoded = image.frames.front().picture;
          imageView->setImage(still);
          return;
        }
        std::vector<uikit::ImageFrame> frames;
        frames.reserve(image.frames.size());
        for (const auto& frame : image.frames)
          frames.push_back({ImageSource{ImageSource::Kind::Bytes, {}, frame.bytes, frame.picture}, frame.duration});
        imageView->setImage(uikit::Image::animated(std::move(frames), image.size));
      });
}

}  // namespace platform::ui::remote
