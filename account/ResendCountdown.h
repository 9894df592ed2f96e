#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace yumbora {

inline constexpr std::int64_t kResendSeconds = 30;
inline constexpr const char* kSendCodeLabel = "Send Code";

// The thirty-second wait before a code may be asked for again, shared by the verification and forgot-password
// view models: one repeating one-second timer on the main run loop.
struct ResendCountdown {
  std::int64_t timerCount = kResendSeconds;
  std::shared_ptr<platform::foundation::Timer> timerOTP;

  // Stops a running timer, starts again at 30 and returns the first label ("00:30"); `tick` runs every second.
  std::string start(std::function<void()> tick);
  // One tick: the label to show and whether the countdown still runs; nothing when it had already ended
  // without a timer.
  struct Tick {
    std::string label;
    bool running = false;
  };
  std::optional<Tick> tick();
};

}  // namespace yumbora
