#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::ui::uikit {

// A call of `selector` on `target` with `object` (null for none) after `delaySeconds` on the main run loop.
// The request holds the target until it has run or was cancelled.
void performAfterDelay(std::shared_ptr<void> target, const std::string& selector, const void* object,
                       double delaySeconds, std::function<void()> call);
// Cancels the pending requests with exactly this target, selector and object.
void cancelPreviousPerformRequests(const void* target, const std::string& selector, const void* object);
// Cancels every pending request of the target.
void cancelPreviousPerformRequests(const void* target);
// How many requests of the target wait (tests).
std::size_t pendingPerformRequests(const void* target);

}  // namespace platform::ui::uikit
