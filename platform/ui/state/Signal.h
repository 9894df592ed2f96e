/*
 * Delivers events to a list of callbacks and ties each connection to a move-only handle.
 * Connecting stores the callback under a fresh id and returns a Subscription whose destruction or
 * cancel erases that id. Copies of a Signal point at the same slots, so a callback connected
 * through one copy is called by an emit on another.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace platform::ui {

// Ends a connection when destroyed or cancelled.
class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      // Ends the connection held so far before taking over the other one; otherwise the old
      // callback would stay connected with no handle left to remove it.
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    // Emptying the member before the call makes a second cancel, or the destructor after a cancel,
    // do nothing.
    if (auto c = std::exchange(cancel_, nullptr)) c();
  }
  explicit operator bool() const { return bool(cancel_); }

private:
  std::function<void()> cancel_;
};

// A list of callbacks called in connection order. Callbacks may connect and disconnect while it emits.
template <class... Args>
class Signal {
public:
  using Callback = std::function<void(const Args&...)>;

  [[nodiscard]] Subscription connect(Callback callback) const {
    auto id = slots_->next++;
    slots_->callbacks.emplace(id, std::make_shared<Callback>(std::move(callback)));
    // Weak, so a subscription that outlives the signal neither keeps the slots alive nor touches
    // freed ones.
    std::weak_ptr<Slots> weak = slots_;
    return Subscription([weak, id] {
      if (auto slots = weak.lock()) slots->callbacks.erase(id);
    });
  }

  void emit(const Args&... args) const {
    // Iterating a copy keeps the loop valid while callbacks change the map, and its shared
    // pointers keep a callback alive that disconnects itself mid-call. One connected during the
    // emit is first called by the next.
    auto snapshot = slots_->callbacks;
    // Ids are not reused, so a missing id means the callback was disconnected: if callback 0
    // cancels callback 1, callback 1 is skipped in this same round.
    for (auto& [id, callback] : snapshot)
      if (slots_->callbacks.count(id)) (*callback)(args...);
  }

  bool hasConnections() const { return !slots_->callbacks.empty(); }
  // Copies share one identity.
  const void* identity() const { return slots_.get(); }

private:
  struct Slots {
    std::map<std::uint64_t, std::shared_ptr<Callback>> callbacks;
    std::uint64_t next = 0;
  };
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace platform::ui
