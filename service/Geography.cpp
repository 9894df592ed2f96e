/*
 * Turns text into a finite number using strtod.
 */
#include "service/Geography.h"

#include <cmath>
#include <cstdlib>

namespace standin {

std::optional<double> parseCoordinate(const std::string* text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  // "51.5x" stops at the x, and "inf" is not finite.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace standin
