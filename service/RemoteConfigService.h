#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "service/Answer.h"

namespace standin {

// Stands in for the remote configuration service: one template of text values with a version that moves
// on with every change, and long polls that wait for a newer version. Safe from any thread.
class RemoteConfigService {
public:
  static constexpr std::chrono::seconds kLongestWait{25};

  // The app's minimum version; "1.0" lets every build of the app run.
  RemoteConfigService();

  // A null value removes the key. Numbers and booleans are kept as their text.
  void set(const std::string& key, const Json& value);
  void setAll(const Json& values);
  std::optional<std::string> value(const std::string& key) const;
  std::int64_t version() const;

  // {"version", "values": {key: text}}.
  Json templateJson() const;
  // The version once it is newer than `after`, waiting up to `wait` (at most kLongestWait); nothing when
  // it did not move in time or the service is stopping.
  std::optional<std::int64_t> waitForChange(std::int64_t after, std::chrono::milliseconds wait);
  void close();
  // Called (outside the service's lock) whenever the version moves on or the service closes.
  void setListener(std::function<void()> listener);

private:
  void notifyListener();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> values_;
  std::int64_t version_ = 1;
  bool closed_ = false;
  std::function<void()> listener_;
};

}  // namespace standin
