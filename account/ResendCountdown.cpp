/*
 * Drives the wait before another code can be requested, with start() arming the timer and tick()
 * counting down.
 */
#include "account/ResendCountdown.h"

#include <chrono>

#include "platform/foundation/Format.h"

namespace yumbora {

std::string ResendCountdown::start(std::function<void()> tick) {
  if (timerOTP) {
    timerOTP->invalidate();
    timerOTP.reset();
  }
  timerCount = kResendSeconds;
  timerOTP = platform::foundation::RunLoop::main().scheduleTimer(
      std::chrono::seconds(1), true, [tick = std::move(tick)](platform::foundation::Timer&) { tick(); });
  return platform::foundation::format("00:%02d", kResendSeconds);
}

// After start(), the first call shows 00:29; the thirtieth reaches 0, stops the timer and returns
// the "Send Code" label.
std::optional<ResendCountdown::Tick> ResendCountdown::tick() {
  timerCount -= 1;
  if (timerCount < 1) {
    if (!timerOTP) return std::nullopt;
    timerOTP->invalidate();
    timerOTP.reset();
    return Tick{kSendCodeLabel, false};
  }
  return Tick{platform::foundation::format("Send again in 00:%02d seconds", timerCount), true};
}

}  // namespace yumbora
