/*
 * Writes a colour as hex text, each component clamped and rounded to a byte, alpha only when below
 * 1: 0.5 becomes 128, written 80.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::ui {

std::string Color::hexString() const {
  auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char buf[16];
  if (alpha >= 1)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(red), byte(green), byte(blue));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(red), byte(green), byte(blue), byte(alpha));
  return buf;
}

}  // namespace platform::ui
