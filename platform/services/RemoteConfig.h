#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/WeakReference.h"
#include "platform/services/RemoteConfigBackend.h"

namespace platform::services {

enum class RemoteConfigFetchStatus { noFetchYet, success, failure, throttled };

// Where a value came from: the service, the app's registered defaults, or nowhere (the static default).
enum class RemoteConfigSource { remote, defaultValue, staticValue };

// One value as the client reads it. The static default is the empty text, 0 and false.
class RemoteConfigValue {
public:
  RemoteConfigValue(std::string text, RemoteConfigSource source) : text_(std::move(text)), source_(source) {}

  RemoteConfigSource source() const { return source_; }
  const std::string& stringValue() const { return text_; }
  // The text read whole as a decimal number ("1.6", "2", "0"); anything else is 0.
  double numberValue() const;
  // "1", "true", "t", "yes", "y", "on" (any case) are true.
  bool boolValue() const;

private:
  std::string text_;
  RemoteConfigSource source_;
};

struct RemoteConfigSettings {
  // A fetch sooner than this after the last successful one answers from what was fetched.
  double minimumFetchInterval = 43200;
  double fetchTimeout = 60;
};

struct RemoteConfigUpdate {
  std::set<std::string> updatedKeys;
};

// Keeps an update listener registered until remove() (dropping the handle does not remove it).
class ConfigUpdateListenerRegistration {
public:
  ConfigUpdateListenerRegistration() = default;
  void remove();

private:
  friend class RemoteConfig;
  ConfigUpdateListenerRegistration(std::function<void()> remover) : remover_(std::move(remover)) {}
  std::function<void()> remover_;
};

// The remote configuration client: fetched values wait until activate() makes them the active ones.
// Completions and listener callbacks come on the client's own serial queue ("RemoteConfig"), never on
// the main queue. Time for the minimum fetch interval is the main run loop's clock.
class RemoteConfig {
public:
  using FetchCompletion = std::function<void(RemoteConfigFetchStatus, std::optional<ServiceError>)>;
  using ActivateCompletion = std::function<void(bool changed, std::optional<ServiceError>)>;
  using UpdateListener = std::function<void(std::optional<RemoteConfigUpdate>, std::optional<ServiceError>)>;

  static RemoteConfig& remoteConfig();

  RemoteConfig();
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  // Installs the backend (the platform's one-time configuration); a second call does nothing.
  void configure(std::unique_ptr<RemoteConfigBackend> backend);
  bool isConfigured() const;
  // Forgets backend, values, settings and listeners (tests).
  void reset();

  void setConfigSettings(RemoteConfigSettings settings);
  RemoteConfigSettings configSettings() const;
  // The app's own defaults (source defaultValue).
  void setDefaults(std::map<std::string, std::string> defaults);

  void fetch(FetchCompletion completion);
  // Makes the fetched values active; `changed` tells whether the active values differ afterwards.
  void activate(ActivateCompletion completion);
  void fetchAndActivate(ActivateCompletion completion);
  RemoteConfigFetchStatus lastFetchStatus() const;

  RemoteConfigValue configValue(std::string_view key) const;
  RemoteConfigValue operator[](std::string_view key) const { return configValue(key); }

  // Called when the service holds newer values: they are fetched first (not activated), and the update
  // names the keys whose fetched values differ from the active ones. Listening starts with the first
  // listener.
  ConfigUpdateListenerRegistration addOnConfigUpdateListener(UpdateListener listener);

  platform::foundation::DispatchQueue& queue() { return queue_; }

private:
  struct Listener {
    std::uint64_t id;
    UpdateListener callback;
  };
  void fetchNow(FetchCompletion completion, bool forUpdate);
  void onTemplateChanged(std::optional<std::int64_t> version, std::optional<ServiceError> error);
  void removeListener(std::uint64_t id);

  mutable std::mutex mutex_;
  std::unique_ptr<RemoteConfigBackend> backend_;
  RemoteConfigSettings settings_;
  std::map<std::string, std::string> defaults_;
  std::optional<RemoteConfigTemplate> fetched_;
  RemoteConfigTemplate active_;
  bool hasActive_ = false;
  RemoteConfigFetchStatus lastStatus_ = RemoteConfigFetchStatus::noFetchYet;
  std::optional<platform::foundation::TimePoint> lastFetch_;
  std::vector<Listener> listeners_;
  std::uint64_t nextListener_ = 1;
  platform::foundation::DispatchQueue queue_{"RemoteConfig"};
  // Last, so the references it hands out go null before anything else of this object is torn down.
  platform::foundation::WeakAnchor<RemoteConfig> anchor_{this};
};

}  // namespace platform::services
