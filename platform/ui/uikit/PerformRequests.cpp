/*
 * Keeps a list of delayed calls that can be cancelled by target, or by target, selector and object
 * together. The list owns each request and the request owns its run loop task, so removing one
 * from the list also releases its target. A request leaves the list either when it fires or when
 * it is cancelled.
 */
#include "platform/ui/uikit/PerformRequests.h"

#include <chrono>
#include <list>

#include "platform/foundation/RunLoop.h"

namespace platform::ui::uikit {

namespace {

// The selector and object only identify the request for cancelling; the work is in the closure
// given to performAfterDelay. The object is compared by address and not owned.
struct Request {
  std::shared_ptr<void> target;
  std::string selector;
  const void* object;
  platform::foundation::DelayedTask task;
};

// Main thread only, like the run loop's delayed calls it stands on.
std::list<std::shared_ptr<Request>>& pending() {
  static std::list<std::shared_ptr<Request>> requests;
  return requests;
}

void cancelWhere(const std::function<bool(const Request&)>& match) {
  auto& list = pending();
  for (auto it = list.begin(); it != list.end();) {
    if (match(**it)) {
      (*it)->task.cancel();
      // erase returns the next position; the erased iterator must not be advanced.
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void performAfterDelay(std::shared_ptr<void> target, const std::string& selector, const void* object,
                       double delaySeconds, std::function<void()> call) {
  auto request = std::make_shared<Request>(Request{std::move(target), selector, object, {}});
  // The request owns the task, so a strong pointer in the task's closure would be a cycle.
  std::weak_ptr<Request> weak = request;
  auto delay = std::chrono::duration_cast<platform::foundation::Duration>(
      std::chrono::duration<double>(std::max(0.0, delaySeconds)));
  request->task = platform::foundation::RunLoop::main().postDelayed(delay, [weak, call] {
    auto r = weak.lock();
    // A cancelled request has lost its only lasting owner, the list, so there is nothing to run.
    if (!r) return;
    // Out of the list before the call, so the call may schedule the next one.
    auto keepTarget = r->target;
    pending().remove(r);
    if (call) call();
  });
  pending().push_back(std::move(request));
}

// A null object matches only requests made with null, not every object.
void cancelPreviousPerformRequests(const void* target, const std::string& selector, const void* object) {
  cancelWhere(
      [&](const Request& r) { return r.target.get() == target && r.selector == selector && r.object == object; });
}

void cancelPreviousPerformRequests(const void* target) {
  cancelWhere([&](const Request& r) { return r.target.get() == target; });
}

std::size_t pendingPerformRequests(const void* target) {
  std::size_t n = 0;
  for (auto& r : pending())
    if (r->target.get() == target) ++n;
  return n;
}

}  // namespace platform::ui::uikit
