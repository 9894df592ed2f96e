#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"

namespace platform::ui::uikit {

// A timer on the main run loop that calls `selector` on `target` (kept alive until the timer is invalidated
// or, when it does not repeat, has fired).
std::shared_ptr<platform::foundation::Timer> scheduledTimer(double intervalSeconds, std::shared_ptr<void> target,
                                                            std::string selector, bool repeats,
                                                            std::function<void(platform::foundation::Timer&)> call);

}  // namespace platform::ui::uikit
