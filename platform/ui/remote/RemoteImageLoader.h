#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/WeakReference.h"
#include "platform/ui/remote/DecodedImage.h"
#include "platform/ui/remote/RemoteImageCache.h"

namespace platform::net {
class URLSession;
}

namespace platform::ui::remote {

struct RemoteImageLimits {
  std::size_t maximumBytes = 20 * 1024 * 1024;
  double timeoutSeconds = 30;
};

struct RemoteImageOptions {
  // Also ask the server when a copy is cached: the cached picture comes first, a changed one after it.
  bool refreshCached = false;
  // The box, in pixels, the picture is shown in: a larger still picture keeps only the pixels that fill it.
  // Empty: the whole picture.
  Size box{};
};

enum class RemoteImageError { InvalidURL, UnsupportedScheme, Network, HTTPStatus, TooLarge, NotAnImage };

enum class RemoteImageSource { Memory, Disk, Network };

struct RemoteImageResult {
  std::shared_ptr<const DecodedImage> image;  // null on failure
  std::optional<RemoteImageError> error;
  RemoteImageSource source = RemoteImageSource::Network;
};

// Loads pictures over http and https through the net layer, within a size limit and a time-out, and keeps
// them in a memory and disk cache. Completions run on the main run loop, never inside load().
class RemoteImageLoader {
public:
  using Completion = std::function<void(const RemoteImageResult&)>;

  RemoteImageLoader(std::shared_ptr<RemoteImageCache> cache, RemoteImageLimits limits = {},
                    platform::net::URLSession* session = nullptr);

  static RemoteImageLoader& shared();
  static void setShared(std::shared_ptr<RemoteImageLoader> loader);

  // Main thread. Requests for a URL and box already on their way share its answer.
  void load(const std::string& url, RemoteImageOptions options, Completion completion);

  RemoteImageCache& cache() { return *cache_; }
  const RemoteImageLimits& limits() const { return limits_; }
  // Requests sent to the network so far.
  std::size_t networkLoads() const { return networkLoads_; }
  // Addresses on their way from the disk or the network now.
  std::size_t pendingLoads() const { return waiting_.size() + diskLookups_; }
  // The shared loader's pending loads; 0 while there is none.
  static std::size_t sharedPendingLoads();

private:
  // Passes on what a cache held, then asks the network when nothing was held or a refresh is wanted.
  void proceed(const std::string& url, RemoteImageOptions options, Completion completion,
               std::optional<RemoteImageResult> cached);
  void fetch(const std::string& url, Size box, const std::string& key);
  void finish(const std::string& key, const RemoteImageResult& result);

  std::shared_ptr<RemoteImageCache> cache_;
  RemoteImageLimits limits_;
  platform::net::URLSession* session_;
  // By URL and box.
  std::map<std::string, std::vector<Completion>> waiting_;
  std::size_t networkLoads_ = 0;
  std::size_t diskLookups_ = 0;
  platform::foundation::WeakAnchor<RemoteImageLoader> weakAnchor_{this};
};

// Whether `url` is an absolute http or https address the loader would try.
bool isLoadableImageURL(const std::string& url);

}  // namespace platform::ui::remote
