#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace platform::foundation {

// One posted notification. `object` is null when the poster sent none; `userInfo`
// is a JSON object, or null when there is none.
struct Notification {
  std::string name;
  Json object;
  Json userInfo;
};

// Identifies one registration; give it back to removeObserver().
struct ObserverToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ObserverToken&) const = default;
};

class NotificationCenter;

// Keeps an observer registered for as long as it lives (a screen holds one per
// name it watches).
class NotificationObservation {
public:
  NotificationObservation() = default;
  NotificationObservation(NotificationCenter& center, ObserverToken token) : center_(&center), token_(token) {}
  ~NotificationObservation() { reset(); }
  NotificationObservation(NotificationObservation&& other) noexcept;
  NotificationObservation& operator=(NotificationObservation&& other) noexcept;
  NotificationObservation(const NotificationObservation&) = delete;
  NotificationObservation& operator=(const NotificationObservation&) = delete;

  void reset();
  ObserverToken token() const { return token_; }

private:
  NotificationCenter* center_ = nullptr;
  ObserverToken token_;
};

// Delivers notifications by name, synchronously on the posting thread, to the
// observers in the order they registered. Safe to use from any thread; an
// observer may post, add or remove observers while it is being called.
class NotificationCenter {
public:
  using Block = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // With `object`, only notifications whose object equals it are delivered.
  ObserverToken addObserver(std::string name, Block block, std::optional<Json> object = std::nullopt);
  NotificationObservation observe(std::string name, Block block, std::optional<Json> object = std::nullopt);
  // Once this returns the observer is not called again, even by a post that is
  // under way (a call already running on another thread may still finish).
  void removeObserver(ObserverToken token);

  void post(const Notification& notification);
  void post(std::string_view name, Json object = nullptr, Json userInfo = nullptr);

  std::size_t observerCount(std::string_view name) const;

private:
  struct Registration {
    ObserverToken token;
    std::string name;
    std::optional<Json> object;
    std::shared_ptr<Block> block;
    std::shared_ptr<std::atomic<bool>> active;
  };

  mutable std::mutex mutex_;
  std::vector<Registration> registrations_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform::foundation
