/*
 * Checks that a coordinate is usable: NaN and infinities fail, while exactly ±90 and ±180 pass.
 */
#include "platform/maps/DirectionsTypes.h"

#include <cmath>

namespace platform::maps {

bool LocationCoordinate::isValid() const {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0 &&
         std::fabs(longitude) <= 180.0;
}

}  // namespace platform::maps
