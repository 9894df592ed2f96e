/*
 * Fetches the configuration template on request and keeps a long poll running that reports new
 * template versions. The shared State holds everything the poll needs: listen starts listenOnce,
 * the answer arrives in heard, and heard starts the next poll at once or after a pause before it
 * tells the handler. Callbacks hold State weakly, so a late answer or a pending retry does not
 * keep it alive. The mutex guards the listening state and the session, and the change handler runs
 * outside it.
 */
#include "platform/services/ServiceRemoteConfigBackend.h"

#include <chrono>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/net/JsonBody.h"
#include "platform/net/URLSession.h"
#include "platform/services/RemoteConfigTemplateReading.h"

namespace platform::services {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
using platform::net::Bytes;
using platform::net::HTTPURLResponse;
using platform::net::URLError;
using platform::net::URLRequest;

namespace {

// The pause keeps a service that fails at once from being asked again in a tight loop.
constexpr auto kRetryPause = std::chrono::seconds(5);
// The client waits 20 + 15 = 35 seconds, longer than the 20 the service is asked to hold the
// request, so a quiet poll can end with its 204 before the time-out strikes.
constexpr platform::net::TimeInterval kListenTimeout = ServiceRemoteConfigBackend::kListenWaitSeconds + 15;

}  // namespace

struct ServiceRemoteConfigBackend::State : std::enable_shared_from_this<State> {
  // Written only in the constructor, so fetch may read it without the mutex.
  std::string root;
  std::unique_ptr<platform::net::URLSession> session;
  std::mutex mutex;
  // Called with the mutex held, so it must not call back into this backend's methods, which would
  // lock the same mutex again.
  std::function<std::int64_t()> knownVersion;
  ChangeHandler onChange;
  // The highest version announced by a poll so far; it never goes down, even across stopListening
  // and a new listen.
  std::int64_t reported = 0;
  bool listening = false;

  // Needs the mutex held.
  void listenOnce() {
    if (!listening) return;
    // The listener may not have fetched the announced version yet. If it still knows 7 after 9 was
    // reported, the next poll asks for versions after 9; asking after 7 would bring the same
    // answer back at once.
    auto after = std::max(knownVersion(), reported);
    URLRequest request(root + "/remote-config/v1/listen?after=" + std::to_string(after) +
                           "&wait=" + std::to_string(kListenWaitSeconds),
                       platform::net::CachePolicy::reloadIgnoringLocalCacheData, kListenTimeout);
    request.setWaitsForEvents(true);
    std::weak_ptr<State> weak = shared_from_this();
    session
        ->dataTask(std::move(request),
                   [weak](auto body, auto response, auto error) {
                     if (auto self = weak.lock()) self->heard(body, response, error);
                   })
        ->resume();
  }

  // Decides under the lock and calls the handler after releasing it, so the handler may call fetch
  // or stopListening without a deadlock. A 204 sets neither version nor failure, so it only starts
  // the next poll.
  void heard(const std::optional<Bytes>& body, const std::optional<HTTPURLResponse>& response,
             const std::optional<URLError>& error) {
    ChangeHandler handler;
    std::optional<std::int64_t> version;
    std::optional<ServiceError> failure;
    {
      std::lock_guard lock(mutex);
      // An answer that arrives after stopListening is dropped here, and no further poll follows
      // it.
      if (!listening) return;
      handler = onChange;
      if (error || !response) {
        failure = ServiceError{error ? error->localizedDescription() : "No answer."};
      } else if (response->statusCode() == 200) {
        auto json = platform::net::jsonBody(body);
        if (json.is_object() && json.contains("version") && json["version"].is_number_integer()) {
          version = json["version"].get<std::int64_t>();
          reported = std::max(reported, *version);
        } else {
          failure = ServiceError{"The configuration service's answer could not be read."};
        }
      } else if (response->statusCode() != 204) {
        failure = ServiceError{"The configuration service answered " + std::to_string(response->statusCode()) + "."};
      }
      if (failure) {
        std::weak_ptr<State> weak = shared_from_this();
        // The retry locks the mutex itself, as listenOnce requires, and listenOnce checks
        // listening again because it may have been stopped during the pause.
        DispatchQueue::global().asyncAfter(kRetryPause, [weak] {
          if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex);
            self->listenOnce();
          }
        });
      } else {
        // Runs after reported has been raised, so the new poll already asks beyond the version
        // just received.
        listenOnce();
      }
    }
    if (failure)
      handler(std::nullopt, failure);
    else if (version)
      handler(version, std::nullopt);
  }
};

ServiceRemoteConfigBackend::ServiceRemoteConfigBackend(std::string root) : state_(std::make_shared<State>()) {
  state_->root = std::move(root);
  platform::net::URLSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = kListenTimeout;
  configuration.delegateQueueLabel = "RemoteConfig.session";
  state_->session = std::make_unique<platform::net::URLSession>(configuration);
}

ServiceRemoteConfigBackend::~ServiceRemoteConfigBackend() {
  stopListening();
  // The session is moved out under the lock but destroyed after it is released, since heard takes
  // the same mutex. Listening has to stop first, because listenOnce uses the session without
  // checking it for null.
  std::unique_ptr<platform::net::URLSession> session;
  {
    std::lock_guard lock(state_->mutex);
    session = std::move(state_->session);
  }
  // Cancels what is under way; the completions find nothing to do.
  session.reset();
}

// Works independently of listening and does not touch the reported version; the caller gets a
// whole template or an error.
void ServiceRemoteConfigBackend::fetch(FetchCompletion completion) {
  URLRequest request(state_->root + "/remote-config/v1/template",
                     platform::net::CachePolicy::reloadIgnoringLocalCacheData);
  std::lock_guard lock(state_->mutex);
  if (!state_->session) return completion(std::nullopt, ServiceError{"The configuration client has stopped."});
  state_->session
      ->dataTask(std::move(request),
                 [completion = std::move(completion)](auto body, auto response, auto error) {
                   if (error) return completion(std::nullopt, ServiceError{error->localizedDescription()});
                   if (!response || response->statusCode() != 200)
                     return completion(std::nullopt, ServiceError{"The configuration service did not answer."});
                   auto read = detail::readRemoteConfigTemplate(platform::net::jsonBody(body));
                   if (!read)
                     return completion(std::nullopt,
                                       ServiceError{"The configuration service's answer could not be read."});
                   completion(read, std::nullopt);
                 })
      ->resume();
}

void ServiceRemoteConfigBackend::listen(std::function<std::int64_t()> knownVersion, ChangeHandler onChange) {
  std::lock_guard lock(state_->mutex);
  // A second listen while one is active changes nothing, and the first handler stays in place.
  if (state_->listening || !state_->session) return;
  state_->listening = true;
  state_->knownVersion = std::move(knownVersion);
  state_->onChange = std::move(onChange);
  state_->listenOnce();
}

// Does not cancel the poll under way; clearing the flag makes heard ignore its answer.
void ServiceRemoteConfigBackend::stopListening() {
  std::lock_guard lock(state_->mutex);
  state_->listening = false;
}

}  // namespace platform::services
