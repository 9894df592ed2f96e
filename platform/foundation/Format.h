#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::foundation {

// One argument of format(): a text, an integer, a floating-point number, or any
// value with a description() member (taken as its text).
class FormatArgument {
public:
  using Value = std::variant<std::string, std::int64_t, std::uint64_t, double, bool>;

  FormatArgument(std::string_view text) : value_(std::string(text)) {}
  FormatArgument(const std::string& text) : value_(text) {}
  FormatArgument(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArgument(bool flag) : value_(flag) {}
  FormatArgument(double number) : value_(number) {}
  FormatArgument(float number) : value_(static_cast<double>(number)) {}
  template <std::signed_integral T>
  FormatArgument(T number) : value_(static_cast<std::int64_t>(number)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) FormatArgument(T number) : value_(static_cast<std::uint64_t>(number)) {}
  template <typename T>
  requires requires(const T& value) {
    { value.description() } -> std::convertible_to<std::string>;
  }
  FormatArgument(const T& value) : value_(std::string(value.description())) {}

  const Value& value() const { return value_; }

private:
  Value value_;
};

// printf-style formatting of the patterns the app uses: %@ (a text, or a
// number's shortest text), %d %i %u %x %X %o (with or without l, ll, q, z, j,
// t; always 64 bits wide), %f %F %e %E %g %G %a %A, %s, %%, with the flags
// "-+ 0#", a width and a precision (each at most 1024). Numbers print exactly as
// C printf prints them, point as decimal separator. Texts are padded and cut by
// characters.
//
// An argument of another kind than its conversion asks for is converted: a
// number given to %@ or %s prints its text, a floating-point number given to an
// integer conversion is truncated toward zero (saturating; NaN gives 0), an
// integer given to a floating-point conversion is widened, a boolean is 1 or 0.
// A text given to a numeric conversion, and a missing argument, print nothing.
// Extra arguments are ignored. A conversion we don't know is copied as written.
std::string formatArguments(std::string_view pattern, const std::vector<FormatArgument>& arguments);

template <typename... Arguments>
std::string format(std::string_view pattern, const Arguments&... arguments) {
  return formatArguments(pattern, std::vector<FormatArgument>{FormatArgument(arguments)...});
}

}  // namespace platform::foundation
