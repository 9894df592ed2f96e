#pragma once

#include <optional>
#include <string>

#include "service/GreatCircle.h"

namespace standin {

// A whole text read as a finite decimal number; nothing for an empty or partial one.
std::optional<double> parseCoordinate(const std::string* text);

}  // namespace standin
