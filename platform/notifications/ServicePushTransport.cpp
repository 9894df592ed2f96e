/*
 * Keeps at most one registration and one long poll going against the push service, with the shared
 * State behind a mutex. A registration yields the token, the token allows polling, and an answered
 * poll normally leads to the next poll, a retry after a pause, or a new registration. Requests are
 * started under the mutex, while completions and handlers are called after it is released, so they
 * may call the transport again. Session, timer and network callbacks hold State weakly. A stop is
 * final: a later start does nothing.
 */
#include "platform/notifications/ServicePushTransport.h"

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"
#include "platform/net/JsonBody.h"
#include "platform/net/PathMonitor.h"
#include "platform/net/URLError.h"
#include "platform/net/URLSession.h"

namespace platform::notifications {

using platform::foundation::DispatchQueue;
using platform::net::Bytes;
using platform::net::HTTPURLResponse;
using platform::net::URLError;
using platform::net::URLRequest;

namespace {

constexpr const char* kInstallationKey = "push_installation_id";
// Longer than the service's wait, so an idle poll ends with the service's answer.
constexpr platform::net::TimeInterval kPollTimeout = ServicePushTransport::kPollWaitSeconds + 15;

NotificationError offlineFailure() {
  return NotificationError{URLError(URLError::Code::notConnectedToInternet).localizedDescription()};
}

}  // namespace

// Held by shared_ptr so that the callbacks of requests, retries and the network watch can take
// weak references: one that fires after the transport is gone finds nothing to lock and does
// nothing.
struct ServicePushTransport::State : std::enable_shared_from_this<State> {
  std::string root;
  platform::foundation::UserDefaults& defaults;
  // Owned by the transport; used only under the mutex while not stopped.
  platform::net::URLSession* session = nullptr;

  std::mutex mutex;
  std::optional<std::string> token;
  // The last token obtained, kept while a new registration is under way: only a different one is news.
  std::optional<std::string> lastToken;
  // Completions of fetchToken calls that found no token. The next registration answer settles them
  // all, or the loss of the network does when no registration is under way.
  std::vector<TokenCompletion> waiting;
  Handlers handlers;
  // This flag and the next keep a second request of the same kind from starting; each is cleared
  // when its answer comes in, whatever the outcome.
  bool registering = false;
  bool polling = false;
  // The device's network as its watch last told; with no watch, always there.
  enum class Network { unknown, online, offline } network = Network::online;
  bool started = false;
  bool stopped = false;
  // Highest push id accepted so far, sent as `after`. It is held in memory only, so a new
  // transport starts from 0.
  std::int64_t lastSeen = 0;
  std::chrono::milliseconds retryPause;

  State(std::string r, platform::foundation::UserDefaults& d, std::chrono::milliseconds pause)
      : root(std::move(r)), defaults(d), retryPause(pause) {}

  // Stores a new id before it is sent, so later registrations with the same defaults name the same
  // installation. An empty stored value counts as missing.
  std::string installationId() {
    if (auto stored = defaults.string(kInstallationKey); stored && !stored->empty()) return *stored;
    auto fresh = platform::foundation::Uuid::random().text();
    defaults.set(kInstallationKey, fresh);
    return fresh;
  }

  // Both need the mutex held.
  void registerDevice() {
    // A call while a registration is under way, or while the network is not known to be there,
    // does nothing: the pending answer or networkChanged carries on from there.
    if (registering || stopped || network != Network::online) return;
    registering = true;
    URLRequest request(root + "/push/v1/register");
    request.setHTTPMethod("POST");
    request.setValue("application/json", "Content-Type");
    auto text = Json{{"installation_id", installationId()}}.dump();
    request.setHTTPBody(Bytes(text.begin(), text.end()));
    std::weak_ptr<State> weak = shared_from_this();
    session
        ->dataTask(std::move(request),
                   [weak](auto body, auto response, auto error) {
                     if (auto self = weak.lock()) self->registered(body, response, error);
                   })
        ->resume();
  }

  void poll() {
    // Callers may ask for a poll whenever something changed; it goes out only when all conditions
    // hold. With a token but no start yet, nothing is sent until start asks again.
    if (stopped || !started || !token || polling || network != Network::online) return;
    polling = true;
    URLRequest request(root + "/push/v1/poll?token=" + platform::foundation::formUrlEncode(*token) +
                           "&after=" + std::to_string(lastSeen) + "&wait=" + std::to_string(kPollWaitSeconds),
                       platform::net::CachePolicy::reloadIgnoringLocalCacheData, kPollTimeout);
    request.setWaitsForEvents(true);
    std::weak_ptr<State> weak = shared_from_this();
    session
        ->dataTask(std::move(request),
                   [weak, polled = *token](auto body, auto response, auto error) {
                     if (auto self = weak.lock()) self->polledAnswer(polled, body, response, error);
                   })
        ->resume();
  }

  // Parses the answer before taking the lock, then settles all waiting completions with the same
  // token or failure. Anything but a 200 with a non-empty string token counts as a failure.
  void registered(const std::optional<Bytes>& body, const std::optional<HTTPURLResponse>& response,
                  const std::optional<URLError>& error) {
    std::optional<std::string> fresh;
    std::optional<NotificationError> failure;
    auto json = platform::net::jsonBody(body);
    if (error) {
      failure = NotificationError{error->localizedDescription()};
    } else if (!response || response->statusCode() != 200 || !json.is_object() || !json.contains("token") ||
               !json["token"].is_string() || json["token"].get<std::string>().empty()) {
      failure = NotificationError{"The push service did not give a registration token."};
    } else {
      fresh = json["token"].get<std::string>();
    }
    std::vector<TokenCompletion> completions;
    std::function<void(const std::string&)> refresh;
    {
      std::lock_guard lock(mutex);
      registering = false;
      if (stopped) return;
      completions = std::move(waiting);
      waiting.clear();
      if (fresh) {
        // With lastToken "A", a fresh "A" is silent and "B" is reported. Before start the handlers
        // are empty, so a token obtained then reaches only the waiting completions.
        if (lastToken != fresh) refresh = handlers.onTokenRefresh;
        token = fresh;
        lastToken = fresh;
        poll();
      } else if (started) {
        // Before start nothing retries by itself: the waiting callers get the failure, and the
        // next fetchToken or start registers anew.
        retryLater([](State& self) { self.registerDevice(); });
      }
    }
    for (auto& completion : completions) completion(fresh, failure);
    if (refresh && started) refresh(*fresh);
  }

  void polledAnswer(const std::string& polled, const std::optional<Bytes>& body,
                    const std::optional<HTTPURLResponse>& response, const std::optional<URLError>& error) {
    std::vector<Json> pushes;
    std::function<void(const Json&)> onPush;
    {
      std::lock_guard lock(mutex);
      polling = false;
      // An answer for a token that has since been replaced or reset is ignored, so it cannot move
      // lastSeen on behalf of another token.
      if (stopped || token != polled) return;
      // Unread: the next poll, once the network is back, asks again from the same point.
      if (network != Network::online) return;
      // A failed exchange leaves lastSeen alone, so the retry asks for the same pushes.
      if (error || !response) {
        retryLater([](State& self) { self.poll(); });
        return;
      }
      int status = response->statusCode();
      if (status == 404) {
        // The service no longer knows the token (it was rotated, or the service started afresh and
        // numbers its pushes from the start again): register again; a new token is reported.
        token.reset();
        lastSeen = 0;
        registerDevice();
        return;
      }
      if (status == 200) {
        auto json = platform::net::jsonBody(body);
        if (json.is_object() && json.contains("pushes") && json["pushes"].is_array()) {
          for (auto& push : json["pushes"]) {
            if (!push.is_object() || !push.contains("id") || !push["id"].is_number_integer()) continue;
            auto id = push["id"].get<std::int64_t>();
            // Ids must rise within and across answers. With lastSeen 7, the ids 6, 8, 9 deliver 8
            // and 9, and the next poll asks after 9; in the order 9, 8 the 8 would be skipped.
            if (id <= lastSeen) continue;
            lastSeen = id;
            // A push without a payload is still passed on, as JSON null.
            pushes.push_back(push.value("payload", Json()));
          }
        } else {
          platform::foundation::logLine("Push channel: an answer that could not be read was dropped");
        }
      } else if (status != 204) {
        // Other statuses pause before the next try. A 204 goes straight on to the poll below,
        // since the service has already done the waiting.
        retryLater([](State& self) { self.poll(); });
        return;
      }
      onPush = handlers.onPush;
      // Has to follow the loop above, so that the request carries the new lastSeen; otherwise it
      // would ask for the same pushes again.
      poll();
    }
    if (onPush)
      for (auto& payload : pushes) onPush(payload);
  }

  void networkChanged(bool online) {
    std::vector<TokenCompletion> refused;
    {
      std::lock_guard lock(mutex);
      if (stopped) return;
      network = online ? Network::online : Network::offline;
      if (!online) {
        // A registration under way will still answer the waiting callers, so they fail here only
        // when there is none. Callers parked while the network was unknown are settled this way or
        // registered by the first report.
        if (!registering) refused.swap(waiting);
      } else if (token) {
        poll();
      } else if (started || !waiting.empty()) {
        registerDevice();
      }
    }
    for (auto& completion : refused) completion(std::nullopt, offlineFailure());
  }

  // `step` runs with the mutex held, as registerDevice and poll require. Both check their
  // conditions again, so a retry that comes due after stop, or while the same request is already
  // under way, does nothing.
  void retryLater(void (*step)(State&)) {
    std::weak_ptr<State> weak = shared_from_this();
    DispatchQueue::global().asyncAfter(retryPause, [weak, step] {
      if (auto self = weak.lock()) {
        std::lock_guard lock(self->mutex);
        step(*self);
      }
    });
  }
};

ServicePushTransport::ServicePushTransport(std::string root, platform::foundation::UserDefaults& defaults,
                                           std::chrono::milliseconds retryPause,
                                           std::unique_ptr<platform::net::PathMonitor> network)
    : state_(std::make_shared<State>(std::move(root), defaults, retryPause)), network_(std::move(network)) {
  platform::net::URLSessionConfiguration configuration;
  configuration.timeoutIntervalForRequest = kPollTimeout;
  configuration.delegateQueueLabel = "PushChannel";
  session_ = std::make_unique<platform::net::URLSession>(configuration);
  state_->session = session_.get();
  if (network_) {
    // Set before the watch starts, because its reports come on another queue. Until the first one,
    // requests are held back and fetchToken callers wait.
    state_->network = State::Network::unknown;
    std::weak_ptr<State> weak = state_;
    network_->setPathUpdateHandler([weak](const platform::net::Path& path) {
      if (auto state = weak.lock()) state->networkChanged(path.status == platform::net::PathStatus::satisfied);
    });
    network_->start(std::make_shared<DispatchQueue>("PushChannelNetwork"));
  }
}

ServicePushTransport::~ServicePushTransport() {
  // State uses its plain session pointer only while not stopped, so this must come before the
  // session is destroyed.
  stop();
  if (network_) network_->cancel();
  // Cancels what is under way; the completions find the transport stopped.
  session_.reset();
}

void ServicePushTransport::fetchToken(TokenCompletion completion) {
  std::optional<std::string> known;
  std::optional<NotificationError> failure;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->stopped) {
      failure = NotificationError{"The push channel is stopped."};
    } else if (state_->token) {
      known = state_->token;
    } else if (state_->network == State::Network::offline) {
      failure = offlineFailure();
    } else {
      // Parked before registering. If a registration is already under way, registerDevice does
      // nothing and that answer serves this caller too.
      state_->waiting.push_back(std::move(completion));
      state_->registerDevice();
      return;
    }
  }
  completion(known, failure);
}

void ServicePushTransport::start(Handlers handlers) {
  std::lock_guard lock(state_->mutex);
  if (state_->started || state_->stopped) return;
  state_->started = true;
  state_->handlers = std::move(handlers);
  if (state_->token)
    state_->poll();
  else
    state_->registerDevice();
}

void ServicePushTransport::stop() {
  std::lock_guard lock(state_->mutex);
  state_->stopped = true;
  state_->handlers = {};
}

}  // namespace platform::notifications
