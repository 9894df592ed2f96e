/*
 * Reads one member of a JSON object as text or as a 64-bit integer. Both readers share one lookup,
 * so a missing key and a value that is not an object end the same way, and a wrong type gives
 * nothing instead of an exception.
 */
#include "network/DictionaryHelpers.h"

#include <charconv>
#include <cmath>

#include "network/ValueText.h"

namespace yumbora {

using platform::foundation::Json;

namespace {
const Json* member(const Json& dictionary, std::string_view key) {
  if (!dictionary.is_object()) return nullptr;
  auto found = dictionary.find(std::string(key));
  return found == dictionary.end() ? nullptr : &*found;
}
}  // namespace

std::optional<std::string> stringValue(const Json& dictionary, std::string_view key) {
  const Json* value = member(dictionary, key);
  if (!value) return std::nullopt;
  if (value->is_string() || value->is_number()) return valueText(*value);
  return std::nullopt;
}

std::optional<std::int64_t> intValue(const Json& dictionary, std::string_view key) {
  const Json* value = member(dictionary, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) {
    // Tested before the signed read, which would turn 9223372036854775808 into a negative number.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::nullopt;
    }
    return value->get<std::int64_t>();
  }
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    std::string_view digits = text;
    // from_chars accepts a minus but no plus, so "+5" loses its sign here; "+-5" is refused, or it
    // would read as -5.
    if (!digits.empty() && digits.front() == '+') {
      digits.remove_prefix(1);
      if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t result = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    // Stopping before the end refuses "12abc" and "5.0"; ec reports overflow.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return result;
  }
  if (value->is_number_float()) {
    double number = std::trunc(value->get<double>());
    // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does.
    if (!std::isfinite(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  return std::nullopt;
}

}  // namespace yumbora
