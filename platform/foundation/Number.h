#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

enum class WholeNumberStyle {
  PointZero,  // 5.0, as the platform writes a Double
  Bare,       // 5, as a number object writes one
};

// The shortest text that reads back as exactly the same double. Values from
// 0.0001 up to 2^54 in magnitude are written in plain decimal notation
// (0.1, 1234.5, 5.0); others with an exponent of at least two digits
// (1e-05, 1.5e+20). Non-finite values are "inf", "-inf" and "nan"; negative
// zero keeps its sign.
std::string doubleText(double value, WholeNumberStyle whole = WholeNumberStyle::PointZero);

std::string integerText(std::int64_t value);

// The whole text as a decimal integer: an optional "+" or "-" then digits,
// nothing else (no blanks); out of range gives nothing.
std::optional<std::int64_t> parseInteger(std::string_view text);

// The whole text as a floating-point number, independent of the C locale:
// sign, digits with at most one ".", exponent, hexadecimal forms ("0x1p3"),
// "inf", "infinity" and "nan" in any case. A leading or trailing blank, or
// anything else, gives nothing. Values beyond the range read as infinity;
// callers decide what to do with non-finite results.
std::optional<double> parseDouble(std::string_view text);
// The same syntax, rounded directly to the nearest float.
std::optional<float> parseFloat(std::string_view text);

// The ordinal form of a number in a locale ("1st", "22nd" in English); the
// device locale when none is given.
std::string ordinalText(std::int64_t value, std::string_view localeIdentifier);
std::string ordinalText(std::int64_t value);

}  // namespace platform::foundation
