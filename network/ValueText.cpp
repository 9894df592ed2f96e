/*
 * Writes one JSON value as parameter text, by kind; strings are taken out first because dump would
 * put quotes around them.
 */
#include "network/ValueText.h"

#include <charconv>
#include <cmath>

namespace yumbora {

std::string valueText(const platform::foundation::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) {
    double number = value.get<double>();
    if (!std::isfinite(number)) return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf");
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string text(buffer, end);
    // 3.0 comes out of to_chars as "3" and becomes "3.0"; "0.5" and "1e+30" stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  return value.dump();
}

}  // namespace yumbora
