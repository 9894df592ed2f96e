/*
 * Splits a text at its single comma into a restaurant code and a table number and checks each
 * half. Whatever fails, the answer is the same message.
 */
#include "reservations/TableCode.h"

#include <algorithm>

namespace yumbora {

namespace {

// Blank text gives an empty view, which the caller refuses. The result points into `text` and must
// not outlive it.
std::string_view trimmedTableText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Compares plain ASCII ranges, so the locale plays no part and the bytes of accented letters are
// refused.
bool isCodeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::variant<TableCode, std::string> parseTableCode(std::string_view text) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
    return std::string(kNotATableCodeMessage);
  const auto code = trimmedTableText(text.substr(0, comma));
  const auto table = trimmedTableText(text.substr(comma + 1));
  if (code.empty() || code.size() > 64 || !std::all_of(code.begin(), code.end(), isCodeCharacter))
    return std::string(kNotATableCodeMessage);
  if (table.empty() || table.size() > 3 ||
      !std::all_of(table.begin(), table.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::string(kNotATableCodeMessage);
  // "05" and "5" name one table.
  const auto significant = table.find_first_not_of('0');
  // Zeros alone name no table: "000" passes the digit check and ends here, while "050" becomes
  // "50".
  if (significant == std::string_view::npos) return std::string(kNotATableCodeMessage);
  return TableCode{std::string(code), std::string(table.substr(significant))};
}

}  // namespace yumbora
