/*
 * Converts loosely typed JSON values into the type a record field wants, and gives no value
 * instead of throwing when a value does not fit. The flexible functions branch on the kind of the
 * value: numbers pass through range checks, texts through the strict parsers in the anonymous
 * namespace. The decodeFlexible functions put a key lookup in a Json object in front of the same
 * conversions.
 */
#include "models/LenientDecoding.h"

#include "models/Record.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace yumbora {
namespace {

using platform::foundation::JsonKind;

// Two to the 63rd is exact as a double, while the largest int64 is not. Range checks therefore
// accept d >= -kTwoTo63 and d < kTwoTo63, with the upper bound excluded.
constexpr double kTwoTo63 = 9223372036854775808.0;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Accepts an optional sign followed by decimal digits and nothing else: "+42" gives 42, while "",
// "-", " 42" and "4.0" give nothing. The sign is taken off by hand because from_chars does not
// accept a plus.
std::optional<std::int64_t> parseBase10(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t start = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    start = 1;
  }
  if (start == text.size()) return std::nullopt;
  for (std::size_t i = start; i < text.size(); ++i)
    if (!isAsciiDigit(text[i])) return std::nullopt;
  // Parse the magnitude as unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), magnitude);
  // A magnitude beyond 64 bits is reported here as an error; one that fits 64 bits but not int64
  // is caught by the checks below.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    // The magnitude 9223372036854775808 has no positive int64 to negate, so the minimum is
    // returned directly.
    if (magnitude == maxPositive + 1) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

// Whether `body` (after an optional sign) is a floating-point number in the
// locale-independent syntax: decimal or 0x-prefixed hexadecimal.
bool isFloatingSyntax(std::string_view body) {
  std::size_t i = 0;
  bool hex = body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
  auto digit = hex ? isHexDigit : isAsciiDigit;
  if (hex) i = 2;
  std::size_t digits = 0;
  while (i < body.size() && digit(body[i])) ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && digit(body[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass and "." alone does
  // not.
  if (digits == 0) return false;
  char exponentMark = hex ? 'p' : 'e';
  // Subtracting 32 turns the lower-case ASCII letter into its capital, so E and P work too.
  if (i < body.size() && (body[i] == exponentMark || body[i] == exponentMark - 32)) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    // The exponent is written in decimal digits even after a hexadecimal body, as in "0x1.8p3",
    // which is 12. A bare "1e" is refused.
    std::size_t exponentDigits = 0;
    while (i < body.size() && isAsciiDigit(body[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == body.size();
}

// Created once on first use and kept for the life of the process. With it the decimal separator is
// a point whatever locale the process has set.
locale_t posixLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// A text read as a floating-point number. The words inf, infinity and nan,
// and any text whose value is out of range, give no value: a record never
// holds a number it could not write back.
template <class F>
std::optional<F> parseFloating(const std::string& text) {
  // The empty check must come first, since body[0] is read below.
  if (text.empty() || isBlank(text[0])) return std::nullopt;
  std::string_view body(text);
  if (body[0] == '+' || body[0] == '-') body.remove_prefix(1);
  if (!isFloatingSyntax(body)) return std::nullopt;
  char* end = nullptr;
  F value;
  // A float is parsed as a float, so the text is rounded once and not a second time from a double.
  if constexpr (std::is_same_v<F, float>)
    value = strtof_l(text.c_str(), &end, posixLocale());
  else
    value = strtod_l(text.c_str(), &end, posixLocale());
  // "1e400" passes the syntax check but overflows to infinity, which is refused here.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Expects a finite value and writes the fewest digits that read back as the same double: 0.5 gives
// "0.5", 1e20 gives "1e+20". Fixed notation is limited to a middle range because a value such as
// 1e300 would need 301 characters and overrun the buffer.
std::string shortestText(double value) {
  char buffer[64];
  double magnitude = std::fabs(value);
  auto format = magnitude >= 0.0001 && magnitude < kTwoTo63 ? std::chars_format::fixed : std::chars_format::scientific;
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return std::string(buffer, result.ptr);
}

}  // namespace

// The pointer refers into `object`, so it is valid only while that tree lives unchanged.
const Json* findMember(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

JsonView findMember(JsonView object, std::string_view key) { return object.member(key); }

// Gives a value only if the number is whole and fits int64: 3.0 gives 3, 3.5 gives nothing.
std::optional<std::int64_t> integralValue(JsonView value) {
  switch (value.kind()) {
    case JsonKind::Unsigned: {
      auto unsignedValue = value.unsignedInteger();
      if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(unsignedValue);
    }
    case JsonKind::Integer:
      return value.integer();
    case JsonKind::Float: {
      double d = value.number();
      // The range is tested before the cast, because casting a double that does not fit is
      // undefined.
      if (std::isfinite(d) && d == std::trunc(d) && d >= -kTwoTo63 && d < kTwoTo63) return static_cast<std::int64_t>(d);
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Numbers are truncated, so 3.9 gives 3 and -3.9 gives -3, but the text "3.9" gives nothing since
// parseBase10 takes digits only.
std::optional<std::int64_t> flexibleInt(JsonView value) {
  if (!value) return std::nullopt;
  if (value.isNumber()) {
    if (auto integral = integralValue(value)) return integral;
    // Non-integral: truncate toward zero when the result fits, else nothing.
    double d = value.number();
    double truncated = std::trunc(d);
    if (!std::isfinite(d) || truncated < -kTwoTo63 || truncated >= kTwoTo63) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
  }
  if (value.isText()) return parseBase10(value.text());
  if (value.isBoolean()) return value.boolean() ? 1 : 0;
  return std::nullopt;
}

std::optional<std::string> flexibleString(JsonView value) {
  if (!value) return std::nullopt;
  if (value.isBoolean()) return std::string(value.boolean() ? "true" : "false");
  if (value.isText()) return std::string(value.text());
  if (value.isNumber()) {
    // Whole numbers are tried first, so 3.0 becomes "3"; fractions and floats beyond int64 go to
    // shortestText.
    if (auto integral = integralValue(value)) return std::to_string(*integral);
    double d = value.number();
    if (!std::isfinite(d)) return std::nullopt;
    return shortestText(d);
  }
  return std::nullopt;
}

// On false `out` keeps its earlier content, so a default set by the caller survives.
bool assignFlexibleString(JsonView value, std::string& out) {
  if (!value) return false;
  if (value.isText()) {
    // A text longer than the field's room gets a buffer of its own size, not the doubled room a growing
    // string takes.
    const std::string_view text = value.text();
    if (text.size() <= out.capacity())
      out.assign(text);
    else
      out = std::string(text);
    return true;
  }
  auto text = flexibleString(value);
  if (!text) return false;
  out = std::move(*text);
  return true;
}

std::optional<double> flexibleDouble(JsonView value) {
  if (!value) return std::nullopt;
  if (value.isNumber()) {
    double d = value.number();
    if (std::isfinite(d)) return d;
    return std::nullopt;
  }
  // The text is copied into a string because strtod_l needs a terminating null.
  if (value.isText()) return parseFloating<double>(std::string(value.text()));
  if (value.isBoolean()) return value.boolean() ? 1.0 : 0.0;
  return std::nullopt;
}

// Unlike flexibleDouble, this gives nothing for true and false.
std::optional<float> flexibleFloat(JsonView value) {
  if (!value) return std::nullopt;
  switch (value.kind()) {
    case JsonKind::Float: {
      double d = value.number();
      float f = static_cast<float>(d);
      // A finite double can still exceed the float range: 1e39 fails the second test.
      if (std::isfinite(d) && std::isfinite(f)) return f;
      return std::nullopt;
    }
    // Integers are rounded directly, not through a double.
    case JsonKind::Unsigned:
      return static_cast<float>(value.unsignedInteger());
    case JsonKind::Integer:
      return static_cast<float>(value.integer());
    case JsonKind::Text:
      return parseFloating<float>(std::string(value.text()));
    default:
      return std::nullopt;
  }
}

std::string describeJsonKind(JsonView value) {
  if (const Json* tree = value.tree()) return describeJsonKind(*tree);
  switch (value.kind()) {
    case JsonKind::Null:
      return "null";
    case JsonKind::Boolean:
      return "true/false";
    // The three number kinds share one wording, so the description does not tell an integer from a
    // fraction.
    case JsonKind::Integer:
    case JsonKind::Unsigned:
    case JsonKind::Float:
      return "a number";
    case JsonKind::Text:
      return "a text";
    case JsonKind::Array:
      return "an array";
    case JsonKind::Object:
      return "an object";
  }
  return "a value of no JSON kind";
}

std::optional<std::int64_t> decodeFlexibleInt(const Json& object, std::string_view key) {
  return flexibleInt(findMember(object, key));
}
std::optional<std::string> decodeFlexibleString(const Json& object, std::string_view key) {
  return flexibleString(findMember(object, key));
}
std::optional<double> decodeFlexibleDouble(const Json& object, std::string_view key) {
  return flexibleDouble(findMember(object, key));
}
std::optional<float> decodeFlexibleFloat(const Json& object, std::string_view key) {
  return flexibleFloat(findMember(object, key));
}

}  // namespace yumbora
