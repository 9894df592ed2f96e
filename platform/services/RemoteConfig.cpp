/*
 * Moves configuration values through stages: a template from the backend lands in fetched_,
 * activate() copies it to active_, and configValue() reads active_ before defaults_. Fetch answers
 * hop from the backend's thread to queue_, where the stored state changes and completions run in
 * order. A pushed change takes the same path through fetchNow() and then tells the listeners which
 * keys differ. mutex_ guards the state and is released before the backend, completions or
 * listeners are called. Callbacks given to the backend hold an anchor_ reference and do nothing
 * once the client is gone.
 */
#include "platform/services/RemoteConfig.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"

namespace platform::services {

using platform::foundation::RunLoop;

namespace {

// Needs two passes, because the first cannot see keys that only b has. With a {x:1, y:2} and b
// {y:3, z:4} the result is x, y and z.
std::set<std::string> differingKeys(const std::map<std::string, std::string>& a,
                                    const std::map<std::string, std::string>& b) {
  std::set<std::string> keys;
  for (const auto& [key, value] : a)
    if (auto found = b.find(key); found == b.end() || found->second != value) keys.insert(key);
  for (const auto& [key, value] : b)
    if (!a.contains(key)) keys.insert(key);
  return keys;
}

ServiceError notConfigured() { return {"The remote configuration client is not configured."}; }

}  // namespace

void ConfigUpdateListenerRegistration::remove() {
  if (remover_) remover_();
  // Dropping the remover makes a second remove() on this handle do nothing.
  remover_ = nullptr;
}

RemoteConfig& RemoteConfig::remoteConfig() {
  // Created on first use and not deleted, so the shared client outlives static destruction at
  // exit.
  static RemoteConfig* instance = new RemoteConfig;
  return *instance;
}

RemoteConfig::RemoteConfig() = default;

RemoteConfig::~RemoteConfig() {
  // Must come before reset(): work still queued then finds its reference null and returns, while
  // reset() waits for the queue to run dry.
  anchor_.invalidate();
  reset();
}

void RemoteConfig::configure(std::unique_ptr<RemoteConfigBackend> backend) {
  std::lock_guard lock(mutex_);
  // A null backend is ignored too; only reset() makes room for another one.
  if (backend_ || !backend) return;
  backend_ = std::move(backend);
}

bool RemoteConfig::isConfigured() const {
  std::lock_guard lock(mutex_);
  return backend_ != nullptr;
}

void RemoteConfig::reset() {
  std::unique_ptr<RemoteConfigBackend> backend;
  {
    std::lock_guard lock(mutex_);
    backend = std::move(backend_);
    settings_ = {};
    defaults_.clear();
    fetched_.reset();
    active_ = {};
    hasActive_ = false;
    lastStatus_ = RemoteConfigFetchStatus::noFetchYet;
    lastFetch_.reset();
    listeners_.clear();
  }
  // Called without mutex_, because the backend's knownVersion callback locks it; a backend that
  // waits here for such a call to end would otherwise hang.
  if (backend) backend->stopListening();
  // What the old backend still hands over finds a fresh client; let queued work finish first.
  queue_.sync([] {});
}

void RemoteConfig::setConfigSettings(RemoteConfigSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

RemoteConfigSettings RemoteConfig::configSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void RemoteConfig::setDefaults(std::map<std::string, std::string> defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void RemoteConfig::fetch(FetchCompletion completion) {
  {
    std::lock_guard lock(mutex_);
    // Only a success shortens the next fetch: after a failed one the backend is asked again,
    // however recent the last good answer is.
    if (backend_ && lastFetch_ && lastStatus_ == RemoteConfigFetchStatus::success) {
      auto since = std::chrono::duration<double>(RunLoop::main().now() - *lastFetch_).count();
      // With the default 43200 seconds, a fetch 3600 seconds after the last success is answered
      // here; at exactly 43200 it goes to the backend.
      if (since < settings_.minimumFetchInterval) {
        // Recent enough: what was fetched stands.
        queue_.async(
            [completion = std::move(completion)] { completion(RemoteConfigFetchStatus::success, std::nullopt); });
        return;
      }
    }
  }
  fetchNow(std::move(completion), false);
}

void RemoteConfig::fetchNow(FetchCompletion completion, bool forUpdate) {
  RemoteConfigBackend* backend = nullptr;
  {
    std::lock_guard lock(mutex_);
    backend = backend_.get();
  }
  if (!backend) {
    queue_.async([completion = std::move(completion)] {
      if (completion) completion(RemoteConfigFetchStatus::failure, notConfigured());
    });
    return;
  }
  auto alive = anchor_.ref();
  backend->fetch([this, alive, forUpdate, completion = std::move(completion)](
                     std::optional<RemoteConfigTemplate> fetched, std::optional<ServiceError> error) {
    // Checked here on the backend's thread and again on the queue, since the client can go away
    // between the two.
    if (!alive) return;
    queue_.async([this, alive, forUpdate, completion, fetched = std::move(fetched), error = std::move(error)] {
      if (!alive) return;
      RemoteConfigFetchStatus status;
      {
        std::lock_guard lock(mutex_);
        // A failure leaves fetched_ and lastFetch_ as they were, so values fetched earlier can
        // still be activated.
        if (fetched) {
          fetched_ = fetched;
          lastFetch_ = RunLoop::main().now();
          status = RemoteConfigFetchStatus::success;
        } else {
          status = RemoteConfigFetchStatus::failure;
        }
        // A fetch for a pushed update does not count against the interval's status.
        if (!forUpdate || fetched) lastStatus_ = status;
      }
      if (completion) completion(status, error);
    });
  });
}

void RemoteConfig::activate(ActivateCompletion completion) {
  auto alive = anchor_.ref();
  queue_.async([this, alive, completion = std::move(completion)] {
    if (!alive) return;
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (fetched_) {
        // Only the values count, not the version: activating version 3 with the same texts as
        // version 2 reports no change, yet active_ takes version 3. With nothing fetched, changed
        // stays false.
        changed = !hasActive_ ? !fetched_->values.empty() : fetched_->values != active_.values;
        active_ = *fetched_;
        hasActive_ = true;
      }
    }
    if (completion) completion(changed, std::nullopt);
  });
}

void RemoteConfig::fetchAndActivate(ActivateCompletion completion) {
  fetch([this, completion = std::move(completion)](RemoteConfigFetchStatus status, std::optional<ServiceError> error) {
    // A failed fetch leaves the active values alone and passes its error on. A fetch answered from
    // within the interval still activates what was fetched before.
    if (status != RemoteConfigFetchStatus::success) {
      if (completion) completion(false, error);
      return;
    }
    activate(completion);
  });
}

RemoteConfigFetchStatus RemoteConfig::lastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return lastStatus_;
}

RemoteConfigValue RemoteConfig::configValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  std::string name(key);
  // A remote text wins even when it is empty, and fetched values that are not yet activated are
  // not looked at.
  if (auto found = active_.values.find(name); found != active_.values.end())
    return {found->second, RemoteConfigSource::remote};
  if (auto found = defaults_.find(name); found != defaults_.end())
    return {found->second, RemoteConfigSource::defaultValue};
  return {"", RemoteConfigSource::staticValue};
}

ConfigUpdateListenerRegistration RemoteConfig::addOnConfigUpdateListener(UpdateListener listener) {
  std::uint64_t id;
  RemoteConfigBackend* startListening = nullptr;
  {
    std::lock_guard lock(mutex_);
    id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    // The count also returns to one when a listener is added after all were removed; listen() is
    // then called again, which the backend's contract allows.
    if (listeners_.size() == 1) startListening = backend_.get();
  }
  auto alive = anchor_.ref();
  if (startListening) {
    startListening->listen(
        [this, alive]() -> std::int64_t {
          if (!alive) return 0;
          std::lock_guard lock(mutex_);
          // The higher version counts, so a template that is fetched but not activated is not
          // announced again: fetched 7 and active 5 give 7.
          return std::max(fetched_ ? fetched_->version : 0, active_.version);
        },
        [this, alive](std::optional<std::int64_t> version, std::optional<ServiceError> error) {
          if (alive) onTemplateChanged(version, std::move(error));
        });
  }
  return ConfigUpdateListenerRegistration([this, alive, id] {
    if (alive) removeListener(id);
  });
}

void RemoteConfig::removeListener(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void RemoteConfig::onTemplateChanged(std::optional<std::int64_t>, std::optional<ServiceError> error) {
  auto alive = anchor_.ref();
  auto tell = [this](std::optional<RemoteConfigUpdate> update, std::optional<ServiceError> failure) {
    std::vector<Listener> listeners;
    {
      std::lock_guard lock(mutex_);
      // Calling a copy without the lock lets a callback add or remove listeners. One removed
      // during the round may still get this call.
      listeners = listeners_;
    }
    for (auto& listener : listeners) listener.callback(update, failure);
  };
  if (error) {
    // This arrives on the backend's thread, so it is queued; the success path below already runs
    // on queue_ through fetchNow().
    queue_.async([alive, tell, error] {
      if (alive) tell(std::nullopt, error);
    });
    return;
  }
  // Goes past fetch() and its minimum interval, since a pushed change must be read now. The
  // announced version is not used; whatever the backend returns is compared.
  fetchNow(
      [this, alive, tell](RemoteConfigFetchStatus status, std::optional<ServiceError> failure) {
        if (!alive) return;
        if (status != RemoteConfigFetchStatus::success) return tell(std::nullopt, failure);
        std::set<std::string> keys;
        {
          std::lock_guard lock(mutex_);
          keys = differingKeys(fetched_->values, active_.values);
        }
        // Listeners hear nothing when the new template holds the same texts as the active one.
        if (!keys.empty()) tell(RemoteConfigUpdate{std::move(keys)}, std::nullopt);
      },
      true);
}

}  // namespace platform::services
