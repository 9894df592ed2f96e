/*
 * Keeps a map of text settings under one mutex, with a version number that tells pollers whether
 * their copy is old. A write changes the map, raises the version and wakes the waiting polls in
 * one locked step, then calls the listener once the lock is released. Closing wakes the same polls
 * and calls the same listener, but leaves the version where it was.
 */
#include "service/RemoteConfigService.h"

#include <algorithm>

namespace standin {

RemoteConfigService::RemoteConfigService() { values_["yumboura_version"] = "1.0"; }

namespace {

// A string is taken as it is, since dump() would put quotes around it; the number 5 becomes "5"
// and true becomes "true".
std::string asText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

}  // namespace

void RemoteConfigService::set(const std::string& key, const Json& value) { setAll(Json{{key, value}}); }

void RemoteConfigService::setAll(const Json& values) {
  if (!values.is_object()) return;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : values.items()) {
      if (value.is_null())
        values_.erase(key);
      else
        values_[key] = asText(value);
    }
    // One step for the whole object, however many keys it holds and even if no value differs.
    ++version_;
    changed_.notify_all();
  }
  notifyListener();
}

void RemoteConfigService::setListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void RemoteConfigService::notifyListener() {
  // The listener is copied under the lock and run after it, so it may call back into this service
  // without deadlocking on the mutex.
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    listener = listener_;
  }
  if (listener) listener();
}

std::optional<std::string> RemoteConfigService::value(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::int64_t RemoteConfigService::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

Json RemoteConfigService::templateJson() const {
  std::lock_guard lock(mutex_);
  Json values = Json::object();
  for (const auto& [key, value] : values_) values[key] = value;
  return Json{{"version", version_}, {"values", values}};
}

std::optional<std::int64_t> RemoteConfigService::waitForChange(std::int64_t after, std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  wait = std::clamp(wait, std::chrono::milliseconds(0), std::chrono::milliseconds(kLongestWait));
  changed_.wait_for(lock, wait, [&] { return closed_ || version_ > after; });
  // The version is tested before giving up, so a change is still reported when the service has
  // closed. With `after` 0 a new service answers 1 at once.
  if (version_ > after) return version_;
  return std::nullopt;
}

void RemoteConfigService::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  notifyListener();
}

}  // namespace standin
