/*
 * Supplies the current time through a replaceable source kept in one mutex-guarded slot, which
 * ScopedNow swaps for a fixed moment and later puts back.
 */
#include "platform/foundation/Date.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

namespace platform::foundation {
namespace {

struct NowSourceSlot {
  std::mutex mutex;
  Date::NowSource source;
};

NowSourceSlot& slot() {
  static NowSourceSlot instance;
  return instance;
}

Date systemNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Date(std::chrono::duration<double>(sinceEpoch).count());
}

}  // namespace

Date Date::now() {
  Date::NowSource source;
  {
    // The source is copied under the lock but called after it is released, so a source that itself
    // uses Date::now() or setNowSource() cannot deadlock.
    std::lock_guard lock(slot().mutex);
    source = slot().source;
  }
  return source ? source() : systemNow();
}

Date::NowSource Date::setNowSource(NowSource source) {
  std::lock_guard lock(slot().mutex);
  return std::exchange(slot().source, std::move(source));
}

// Shared with the installed source, so a copy still running after the scope ends reads valid
// memory.
struct ScopedNow::State {
  std::atomic<double> seconds;
};

ScopedNow::ScopedNow(Date moment) : state_(std::make_shared<State>()) {
  state_->seconds = moment.timeIntervalSince1970();
  previous_ = Date::setNowSource([state = state_] { return Date(state->seconds.load()); });
}

// Nested scopes must end in reverse order to restore properly.
ScopedNow::~ScopedNow() { Date::setNowSource(std::move(previous_)); }

void ScopedNow::set(Date moment) { state_->seconds = moment.timeIntervalSince1970(); }

}  // namespace platform::foundation
