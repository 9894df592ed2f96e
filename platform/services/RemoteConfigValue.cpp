/*
 * Reads a configuration text as a number or a truth value, with 0 or false for whatever does not
 * fit.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/services/RemoteConfig.h"

namespace platform::services {

double RemoteConfigValue::numberValue() const {
  // strtod would skip leading white space, so it is refused first.
  if (text_.empty() || std::isspace(static_cast<unsigned char>(text_.front()))) return 0;
  // strtod does not clear errno on success, so an old ERANGE would spoil the check.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text_.c_str(), &end);
  // "1.6x" fails because parsing stops before the x, "1e999" because it overflows.
  if (errno == ERANGE || end != text_.c_str() + text_.size() || !std::isfinite(value)) return 0;
  // Only decimal forms: no hexadecimal, no "inf" or "nan" words.
  bool decimal = std::all_of(text_.begin(), text_.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  });
  return decimal ? value : 0;
}

bool RemoteConfigValue::boolValue() const {
  std::string lower;
  for (char c : text_) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

}  // namespace platform::services
