#pragma once

#include <atomic>
#include <chrono>

namespace platform::foundation {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// Where the run loop reads time. Production uses the steady clock; tests use a
// VirtualClock that only moves when the test advances it.
class Clock {
public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  virtual bool isVirtual() const { return false; }
};

class SteadyClock final : public Clock {
public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

class VirtualClock final : public Clock {
public:
  TimePoint now() const override { return TimePoint(Duration(ticks_.load())); }
  bool isVirtual() const override { return true; }
  void advance(Duration by) { ticks_ += by.count(); }
  void set(TimePoint to) { ticks_ = to.time_since_epoch().count(); }

private:
  std::atomic<Duration::rep> ticks_{Duration(std::chrono::hours(24)).count()};
};

}  // namespace platform::foundation
