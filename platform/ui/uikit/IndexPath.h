#pragma once

#include <compare>
#include <cstddef>

namespace platform::ui::uikit {

// A row (or item) in a section of a table or collection view.
struct IndexPath {
  std::size_t section = 0;
  std::size_t row = 0;
  std::size_t item() const { return row; }
  static IndexPath forRow(std::size_t row, std::size_t section) { return {section, row}; }
  static IndexPath forItem(std::size_t item, std::size_t section) { return {section, item}; }
  friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace platform::ui::uikit
