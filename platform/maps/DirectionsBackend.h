#pragma once

#include <functional>
#include <optional>

#include "platform/foundation/OnceFunction.h"
#include "platform/maps/DirectionsTypes.h"

namespace platform::maps {

// Called exactly once, on the main queue and never before calculate() returns: a response or an error.
using DirectionsCompletion =
    platform::foundation::OnceFunction<void(std::optional<DirectionsResponse>, std::optional<DirectionsError>)>;

// Works out routes. The production backend computes them offline; tests install a scripted one.
class DirectionsBackend {
public:
  virtual ~DirectionsBackend() = default;
  virtual void calculate(const DirectionsRequest& request, DirectionsCompletion completion) = 0;
};

}  // namespace platform::maps
