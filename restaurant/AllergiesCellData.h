#pragma once

#include <string>

namespace yumbora {

// One allergen or diet badge of a restaurant: the word shown and its image asset.
struct AllergiesCellData {
  std::string title;
  std::string imgName;
};

}  // namespace yumbora
