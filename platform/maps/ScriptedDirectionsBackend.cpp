/*
 * Holds directions requests until a test answers them. calculate stores the completion; respond
 * and fail both go through complete, which takes the oldest one and sends it the outcome. One
 * mutex guards both lists.
 */
#include "platform/maps/ScriptedDirectionsBackend.h"

#include "platform/foundation/DispatchQueue.h"

namespace platform::maps {

void ScriptedDirectionsBackend::calculate(const DirectionsRequest& request, DirectionsCompletion completion) {
  std::lock_guard lock(mutex_);
  // Kept after the answer, unlike the completion, so requests() lists answered ones too.
  requests_.push_back(request);
  pending_.push_back(std::move(completion));
}

std::vector<DirectionsRequest> ScriptedDirectionsBackend::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t ScriptedDirectionsBackend::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

bool ScriptedDirectionsBackend::respond(DirectionsResponse response) {
  return complete(std::move(response), std::nullopt);
}

bool ScriptedDirectionsBackend::fail(DirectionsError error) { return complete(std::nullopt, std::move(error)); }

bool ScriptedDirectionsBackend::complete(std::optional<DirectionsResponse> response,
                                         std::optional<DirectionsError> error) {
  // Taken out under the lock but queued after it is released, so the mutex is not held during the
  // hand-over to the main queue.
  DirectionsCompletion completion;
  {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return false;
    completion = std::move(pending_.front());
    pending_.pop_front();
  }
  platform::foundation::DispatchQueue::main().async(
      [completion = std::move(completion), response = std::move(response), error = std::move(error)]() mutable {
        completion(std::move(response), std::move(error));
      });
  return true;
}

}  // namespace platform::maps
