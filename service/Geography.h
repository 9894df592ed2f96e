#pragma once

#include <optional>
#include <string>

namespace standin {

// A whole text read as a finite decimal number; nothing for an empty or partial one.
std::optional<double> parseCoordinate(const std::string* text);

// Great-circle distance in miles.
double milesBetween(double lat1, double lng1, double lat2, double lng2);

}  // namespace standin
