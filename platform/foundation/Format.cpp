/*
 * Builds text from a printf-style pattern and a list of typed arguments. formatArguments() copies
 * the plain text, readConversion() parses what follows each '%', and converted() brings the next
 * argument to the type the conversion needs. Numbers are printed by snprintf with a directive
 * rebuilt from the parsed parts, while text is cut and padded here. Because each argument carries
 * its own type, a mismatch is converted or left blank: "%d" with 2.9 prints 2, and "%f" with text
 * prints nothing.
 */
#include "platform/foundation/Format.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

namespace platform::foundation {
namespace {

// Limits both width and precision, and so the padding a pattern can ask for. "%2000d" is not
// accepted as a conversion and comes out as written.
constexpr int kLargestWidth = 1024;

struct Conversion {
  std::string flags;
  std::optional<int> width;
  std::optional<int> precision;
  char kind = 0;
  std::size_t end = 0;  // index just past the conversion in the pattern
};

// Moves `at` past the digits. No digits gives 0, which makes "%.f" mean a precision of zero, as in
// C; nothing is returned only for a number over the limit, checked at each digit so that the int
// cannot overflow.
std::optional<int> readNumber(std::string_view pattern, std::size_t& at) {
  int value = 0;
  bool any = false;
  while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9') {
    value = value * 10 + (pattern[at] - '0');
    if (value > kLargestWidth) return std::nullopt;
    ++at;
    any = true;
  }
  return any ? std::optional<int>(value) : std::optional<int>(0);
}

// Reads the conversion that starts at the '%' at `start`; nothing when it is
// not one we know.
std::optional<Conversion> readConversion(std::string_view pattern, std::size_t start) {
  Conversion conversion;
  std::size_t at = start + 1;
  // A space is a flag, so "5% sure" contains the conversion "% s".
  while (at < pattern.size() && std::string_view("-+ 0#").find(pattern[at]) != std::string_view::npos) {
    conversion.flags += pattern[at++];
  }
  // Leading zeros were already taken as flags: "%05d" has the flag 0 and the width 5.
  if (at < pattern.size() && pattern[at] >= '1' && pattern[at] <= '9') {
    conversion.width = readNumber(pattern, at);
    if (!conversion.width) return std::nullopt;
  }
  if (at < pattern.size() && pattern[at] == '.') {
    ++at;
    conversion.precision = readNumber(pattern, at);
    if (!conversion.precision) return std::nullopt;
  }
  while (at < pattern.size() && std::string_view("hlqLzjt").find(pattern[at]) != std::string_view::npos) ++at;
  // The pattern ended inside the conversion, as in "50%".
  if (at >= pattern.size()) return std::nullopt;
  conversion.kind = pattern[at];
  // Length modifiers were skipped above, since the argument's own type decides the length. Kinds
  // outside this list, such as 'n' and 'p', never reach snprintf.
  if (std::string_view("@sdiuxXofFeEgGaA%").find(conversion.kind) == std::string_view::npos) return std::nullopt;
  conversion.end = at + 1;
  return conversion;
}

// Casting NaN or an out-of-range double to an integer is undefined, so those cases are settled
// first. The limit is 2^63 because a double holds it exactly, unlike the largest int64.
std::int64_t truncatedToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (value <= -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::uint64_t truncatedToUnsigned(double value) {
  if (value >= 0x1p64) return std::numeric_limits<std::uint64_t>::max();
  if (value >= 0x1p63) return static_cast<std::uint64_t>(value);
  // Smaller values go through the signed type so that negatives wrap as in C: -1.0 becomes 2^64 -
  // 1, and "%x" prints sixteen f's. NaN fails both comparisons above and ends as 0.
  return static_cast<std::uint64_t>(truncatedToInteger(value));
}

std::optional<std::int64_t> asSigned(const FormatArgument::Value& value) {
  if (auto* number = std::get_if<std::int64_t>(&value)) return *number;
  // Values from 2^63 up wrap to negative: 2^64 - 1 becomes -1.
  if (auto* number = std::get_if<std::uint64_t>(&value)) return static_cast<std::int64_t>(*number);
  if (auto* number = std::get_if<double>(&value)) return truncatedToInteger(*number);
  if (auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return std::nullopt;
}

std::optional<std::uint64_t> asUnsigned(const FormatArgument::Value& value) {
  if (auto* number = std::get_if<std::uint64_t>(&value)) return *number;
  // Doubles do not go through asSigned(), which would clamp anything from 2^63 up to 2^63 - 1.
  if (auto* number = std::get_if<double>(&value)) return truncatedToUnsigned(*number);
  if (auto signedValue = asSigned(value)) return static_cast<std::uint64_t>(*signedValue);
  return std::nullopt;
}

std::optional<double> asDouble(const FormatArgument::Value& value) {
  if (auto* number = std::get_if<double>(&value)) return *number;
  // Integers beyond 2^53 may be rounded, as a double has 53 significant bits.
  if (auto* number = std::get_if<std::int64_t>(&value)) return static_cast<double>(*number);
  if (auto* number = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*number);
  if (auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
  return std::nullopt;
}

std::string asText(const FormatArgument::Value& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* number = std::get_if<std::int64_t>(&value)) return integerText(*number);
  if (auto* number = std::get_if<std::uint64_t>(&value)) return std::to_string(*number);
  if (auto* number = std::get_if<double>(&value)) return doubleText(*number, WholeNumberStyle::Bare);
  // The other four types are ruled out above; std::get would throw for anything but a bool.
  return std::get<bool>(value) ? "1" : "0";
}

// Puts the directive together again with a length that fits the C type passed along with it:
// "%-8.3ld" becomes "%-8.3lld".
std::string printfDirective(const Conversion& conversion, std::string_view length) {
  std::string flags = conversion.flags;
  // C leaves "#" on decimal conversions undefined.
  if (std::string_view("diu").find(conversion.kind) != std::string_view::npos) std::erase(flags, '#');
  std::string directive = "%" + flags;
  if (conversion.width) directive += std::to_string(*conversion.width);
  if (conversion.precision) {
    directive += '.';
    directive += std::to_string(*conversion.precision);
  }
  directive += length;
  directive += conversion.kind;
  return directive;
}

// Switches this thread to the C locale while it lives, so a process locale set
// by a library never turns the decimal point into a comma.
class PosixNumbers {
public:
  PosixNumbers() {
    // Created once and kept for the life of the process. If that fails, the thread's locale is
    // left as it is.
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (posix) previous_ = uselocale(posix);
  }
  ~PosixNumbers() {
    if (previous_) uselocale(previous_);
  }
  PosixNumbers(const PosixNumbers&) = delete;
  PosixNumbers& operator=(const PosixNumbers&) = delete;

private:
  locale_t previous_ = static_cast<locale_t>(0);
};

// The value's type must match the directive: long long or unsigned long long with "ll", double
// with no length.
template <typename Value>
std::string printed(const std::string& directive, Value value) {
  const PosixNumbers numbers;
  // The first call only measures. The buffer gets one extra byte for the terminating null, which
  // the resize then removes.
  const int size = std::snprintf(nullptr, 0, directive.c_str(), value);
  // Negative means an error. Zero is a valid empty result, such as 0 printed with "%.0d".
  if (size <= 0) return "";
  std::string out(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), directive.c_str(), value);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// Done here because snprintf counts bytes and could split a UTF-8 character. Precision cuts first,
// then width pads with spaces, even with the flag 0: "%-6s" turns "abc" into "abc" and three
// spaces.
std::string paddedText(std::string value, const Conversion& conversion) {
  if (conversion.precision) value = text::prefix(value, static_cast<std::size_t>(*conversion.precision));
  if (!conversion.width) return value;
  const std::size_t count = text::characterCount(value);
  const auto width = static_cast<std::size_t>(*conversion.width);
  if (count >= width) return value;
  const std::string padding(width - count, ' ');
  return conversion.flags.find('-') != std::string::npos ? value + padding : padding + value;
}

std::string converted(const Conversion& conversion, const FormatArgument::Value& value) {
  switch (conversion.kind) {
    case '@':
    case 's':
      return paddedText(asText(value), conversion);
    case 'd':
    case 'i': {
      auto number = asSigned(value);
      return number ? printed(printfDirective(conversion, "ll"), static_cast<long long>(*number)) : "";
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      auto number = asUnsigned(value);
      return number ? printed(printfDirective(conversion, "ll"), static_cast<unsigned long long>(*number)) : "";
    }
    // Only the floating-point kinds get here: readConversion() refuses unknown ones, and the
    // caller handles '%'.
    default: {
      auto number = asDouble(value);
      return number ? printed(printfDirective(conversion, ""), *number) : "";
    }
  }
}

}  // namespace

std::string formatArguments(std::string_view pattern, const std::vector<FormatArgument>& arguments) {
  std::string out;
  std::size_t next = 0;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const auto percent = pattern.find('%', at);
    if (percent == std::string_view::npos) {
      out += pattern.substr(at);
      break;
    }
    out += pattern.substr(at, percent - at);
    const auto conversion = readConversion(pattern, percent);
    if (!conversion) {
      // Only the '%' is written and the scan resumes right after it, so the rest of an unknown
      // conversion is copied as plain text.
      out += '%';
      at = percent + 1;
      continue;
    }
    // "%%" uses up no argument.
    if (conversion->kind == '%') {
      out += '%';
    } else if (next < arguments.size()) {
      out += converted(*conversion, arguments[next++].value());
    } else {
      // With no argument left, the conversion writes nothing: "%d-%d" given only 7 makes "7-".
      ++next;
    }
    at = conversion->end;
  }
  return out;
}

}  // namespace platform::foundation
