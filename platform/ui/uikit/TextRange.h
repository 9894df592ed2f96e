#pragma once

#include <cstddef>

namespace platform::ui::uikit {

// A span of a text in characters (extended grapheme clusters).
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  friend bool operator==(TextRange, TextRange) = default;
};

}  // namespace platform::ui::uikit
