#pragma once

#include <compare>
#include <functional>
#include <memory>

namespace platform::foundation {

// ICU counts time in milliseconds, a Date in seconds.
inline constexpr double kMillisecondsPerSecond = 1000.0;

// A moment in time: seconds since 1970-01-01 00:00:00 UTC, as a double.
class Date {
public:
  using NowSource = std::function<Date()>;

  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

  // The current moment from the now source: the system clock unless a test
  // has set another.
  static Date now();
  // An empty source goes back to the system clock. Returns the source it replaces.
  static NowSource setNowSource(NowSource source);

  constexpr double timeIntervalSince1970() const { return seconds_; }
  constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
  constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

  friend constexpr auto operator<=>(Date, Date) = default;

private:
  double seconds_ = 0;
};

// Fixes Date::now() to a moment for a test's scope (move it with set()), then
// puts back the source it found.
class ScopedNow {
public:
  explicit ScopedNow(Date moment);
  ~ScopedNow();
  ScopedNow(const ScopedNow&) = delete;
  ScopedNow& operator=(const ScopedNow&) = delete;
  void set(Date moment);

private:
  struct State;
  std::shared_ptr<State> state_;
  Date::NowSource previous_;
};

}  // namespace platform::foundation
