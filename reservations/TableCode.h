#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace yumbora {

// What a table's QR code names: the restaurant's code and the table's number.
struct TableCode {
  std::string restaurantCode;
  std::string tableNumber;
  friend bool operator==(const TableCode&, const TableCode&) = default;
};

inline constexpr const char* kNotATableCodeMessage =
    "This QR code is not a table code. Please scan the code on your table.";

// "forno-rosso,5": a restaurant code of letters, digits and hyphens, one comma, and a table number of one to
// three digits, blanks allowed around each. Anything else is refused with a message for the diner.
std::variant<TableCode, std::string> parseTableCode(std::string_view text);

}  // namespace yumbora
