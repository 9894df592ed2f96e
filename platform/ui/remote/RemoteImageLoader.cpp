/*
 * Answers a picture request from the memory cache, then the disk cache, then the network, trying
 * each only when the one before has nothing, unless a refresh is wanted. load() checks the address
 * and the memory cache; a disk lookup runs on a background queue and comes back to the main run
 * loop, where proceed() either answers or joins the callers waiting for the same download. fetch()
 * starts that download, and finish() hands its result to the whole group. The waiting table and
 * the counters are touched only on the main thread, so background blocks post back before using
 * the loader.
 */
#include "platform/ui/remote/RemoteImageLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Url.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/ui/remote/RemoteImage.h"

namespace platform::ui::remote {

namespace {

// Holds null until shared() or setShared() fills it; returned by reference so both can replace the
// pointer itself.
std::shared_ptr<RemoteImageLoader>& sharedSlot() {
  static std::shared_ptr<RemoteImageLoader> loader;
  return loader;
}

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string s = url.substr(0, colon);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

void post(std::function<void()> task) { platform::foundation::RunLoop::main().post(std::move(task)); }

// Sides are rounded to whole pixels, so boxes of 99.6 by 50.2 and 100 by 50 both end in "100x50"
// and share one download, decoded for whichever box asked first.
std::string waitingKey(const std::string& url, Size box) {
  return url + '\n' + std::to_string(std::lround(box.width)) + 'x' + std::to_string(std::lround(box.height));
}

}  // namespace

bool isLoadableImageURL(const std::string& url) {
  std::string scheme = schemeOf(url);
  return (scheme == "http" || scheme == "https") && platform::foundation::Url::parse(url).has_value();
}

RemoteImageLoader::RemoteImageLoader(std::shared_ptr<RemoteImageCache> cache, RemoteImageLimits limits,
                                     platform::net::URLSession* session)
    : cache_(std::move(cache)), limits_(limits), session_(session) {}

RemoteImageLoader& RemoteImageLoader::shared() {
  auto& slot = sharedSlot();
  if (!slot)
    // Kept decoded within the budget of the scale the pictures are drawn at when the first one is asked for.
    slot = std::make_shared<RemoteImageLoader>(
        std::make_shared<RemoteImageCache>(platform::foundation::Files::appDataDirectory() / "Caches" / "RemoteImages",
                                           RemoteImageCache::memoryBudgetAt(pictureScale())));
  return *slot;
}

// Reads the slot directly, because going through shared() would create a loader just to count
// nothing.
std::size_t RemoteImageLoader::sharedPendingLoads() {
  const auto& slot = sharedSlot();
  return slot ? slot->pendingLoads() : 0;
}

// Passing null makes the next shared() build a default loader. A reference taken from shared()
// earlier doesn't keep the replaced loader alive.
void RemoteImageLoader::setShared(std::shared_ptr<RemoteImageLoader> loader) { sharedSlot() = std::move(loader); }

void RemoteImageLoader::load(const std::string& url, RemoteImageOptions options, Completion completion) {
  // The posted task takes its own copy of the completion, since it runs after load() has returned
  // and the captured references are gone.
  auto fail = [&](RemoteImageError e) {
    post([completion, e] {
      if (completion) completion({nullptr, e, RemoteImageSource::Network});
    });
  };
  std::string scheme = schemeOf(url);
  if (!platform::foundation::Url::parse(url)) return fail(RemoteImageError::InvalidURL);
  if (scheme != "http" && scheme != "https") return fail(RemoteImageError::UnsupportedScheme);

  if (auto image = cache_->memoryImage(url, options.box))
    return proceed(url, options, std::move(completion),
                   RemoteImageResult{image, std::nullopt, RemoteImageSource::Memory});
  // The copy on disk is read and decoded away from the main thread.
  ++diskLookups_;
  // The loader is held weakly and the cache strongly: the lookup can finish after the loader is
  // destroyed, and in that case the completion is not called.
  auto loader = weakAnchor_.ref();
  auto cache = cache_;
  platform::foundation::DispatchQueue::global().async([loader, cache, url, options, completion]() mutable {
    std::optional<RemoteImageResult> cached;
    if (auto bytes = cache->diskBytes(url)) {
      if (auto decoded = DecodedImage::decode(*bytes, options.box)) {
        // Its file stays as it is: only the memory copy is new.
        cache->remember(url, decoded);
        cached = RemoteImageResult{decoded, std::nullopt, RemoteImageSource::Disk};
      } else {
        // A damaged file is dropped and fetched again.
        cache->remove(url);
      }
    }
    post([loader, url, options, completion = std::move(completion), cached]() mutable {
      if (!loader) return;
      // Lowered before proceed() may add a waiting entry, so one request isn't counted twice in
      // pendingLoads().
      --loader->diskLookups_;
      loader->proceed(url, options, std::move(completion), cached);
    });
  });
}

void RemoteImageLoader::proceed(const std::string& url, RemoteImageOptions options, Completion completion,
                                std::optional<RemoteImageResult> cached) {
  if (cached) {
    // Posted even for a memory hit, which reaches here straight from load(), so the caller never
    // gets its answer before load() returns.
    post([completion, result = *cached] {
      if (completion) completion(result);
    });
    if (!options.refreshCached) return;
    auto first = cached->image;
    // The refreshed answer is only passed on when it differs from what was shown.
    completion = [completion, first](const RemoteImageResult& fresh) {
      // A failed refresh stays silent, as the caller already has the cached picture.
      if (!fresh.image || !first || first->frames.empty() || fresh.image->frames.empty()) return;
      if (fresh.image->sourceLength == first->sourceLength && fresh.image->sourceDigest == first->sourceDigest) return;
      if (completion) completion(fresh);
    };
  }
  const std::string key = waitingKey(url, options.box);
  auto& waiters = waiting_[key];
  waiters.push_back(std::move(completion));
  // Only the first waiter starts a download; a second one for the same key makes the size 2 and
  // just waits.
  if (waiters.size() == 1) fetch(url, options.box, key);
}

void RemoteImageLoader::fetch(const std::string& url, Size box, const std::string& key) {
  ++networkLoads_;
  platform::net::URLRequest request(url, platform::net::CachePolicy::reloadIgnoringLocalCacheData,
                                    limits_.timeoutSeconds);
  // The session passed in is not owned and must outlive its use here; null means the shared one.
  auto& session = session_ ? *session_ : platform::net::URLSession::shared();
  auto loader = weakAnchor_.ref();
  auto cache = cache_;
  std::size_t maximum = limits_.maximumBytes;
  request.setMaximumBodyBytes(maximum);
  auto task = session.dataTask(
      request, [loader, cache, url, box, key, maximum](std::optional<platform::net::Bytes> body,
                                                       std::optional<platform::net::HTTPURLResponse> response,
                                                       std::optional<platform::net::URLError> error) {
        RemoteImageResult result;
        // Tested ahead of the general error branch, which would otherwise report an oversized body
        // as a Network failure.
        if (error && error->code() == platform::net::URLError::Code::dataLengthExceedsMaximum) {
          result.error = RemoteImageError::TooLarge;
        } else if (error || !response || !body) {
          result.error = RemoteImageError::Network;
        } else if (response->statusCode() < 200 || response->statusCode() > 299) {
          result.error = RemoteImageError::HTTPStatus;
        } else if (body->size() > maximum) {
          result.error = RemoteImageError::TooLarge;
        } else if (auto decoded = DecodedImage::decode(*body, box)) {
          // Stored before posting back, so the download is kept for later requests even if the
          // loader is gone by then.
          cache->store(url, decoded, *body);
          result.image = decoded;
        } else {
          result.error = RemoteImageError::NotAnImage;
        }
        post([loader, key, result] {
          if (loader) loader->finish(key, result);
        });
      });
  task->resume();
}

void RemoteImageLoader::finish(const std::string& key, const RemoteImageResult& result) {
  auto it = waiting_.find(key);
  if (it == waiting_.end()) return;
  // The list is taken out and its entry erased before any completion runs, because a completion
  // may call load() again and change the table; a new request for the same key then starts its own
  // download.
  auto completions = std::move(it->second);
  waiting_.erase(it);
  for (auto& c : completions)
    if (c) c(result);
}

}  // namespace platform::ui::remote
