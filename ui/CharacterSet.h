#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace yumbora {

// A set of Unicode code points, kept as sorted, disjoint, inclusive ranges.
class CharacterSet {
public:
  CharacterSet() = default;

  // Every code point of the general category Nd (decimal digits of all scripts).
  static CharacterSet decimalDigits();
  // Exactly the code points that occur in `characters` (UTF-8).
  static CharacterSet characters(std::string_view characters);

  bool contains(char32_t codePoint) const;

private:
  explicit CharacterSet(std::vector<std::pair<char32_t, char32_t>> ranges) : ranges_(std::move(ranges)) {}
  std::vector<std::pair<char32_t, char32_t>> ranges_;
};

}  // namespace yumbora
