#pragma once

#include <memory>

#include "platform/maps/DirectionsBackend.h"
#include "platform/maps/DirectionsTypes.h"

namespace platform::maps {

// One directions calculation for a request, through the installed backend (the offline road estimate
// unless a test replaced it).
class Directions {
public:
  explicit Directions(DirectionsRequest request) : request_(std::move(request)) {}

  const DirectionsRequest& request() const { return request_; }
  void calculate(DirectionsCompletion completion) const;

  static std::shared_ptr<DirectionsBackend> backend();
  // Installs a backend and gives back the one it replaces; nothing restores the offline backend. A
  // calculation under way keeps the backend it started with.
  static std::shared_ptr<DirectionsBackend> replaceBackend(std::shared_ptr<DirectionsBackend> backend);

private:
  DirectionsRequest request_;
};

}  // namespace platform::maps
