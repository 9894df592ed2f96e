#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/maps/DirectionsBackend.h"

namespace platform::maps {

// Keeps every request and its completion until the test answers it, oldest first, on the main queue.
class ScriptedDirectionsBackend : public DirectionsBackend {
public:
  void calculate(const DirectionsRequest& request, DirectionsCompletion completion) override;

  std::vector<DirectionsRequest> requests() const;
  std::size_t pendingCount() const;
  // Answer the oldest waiting request; false when none waits.
  bool respond(DirectionsResponse response);
  bool fail(DirectionsError error);

private:
  bool complete(std::optional<DirectionsResponse> response, std::optional<DirectionsError> error);

  mutable std::mutex mutex_;
  std::vector<DirectionsRequest> requests_;
  std::deque<DirectionsCompletion> pending_;
};

}  // namespace platform::maps
