#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

// One category of the search results with the items that match.
struct MenuSearchSection {
  std::int64_t id = 0;
  std::string categoryName;
  std::vector<std::shared_ptr<RestaurantMenuModel>> items;
};

// The categories whose item names, spaces left out, contain the typed text (spaces left out too), compared
// without regard to case. Empty text lists every category with all its items. The categories themselves are
// left as they are, so the menu and a later search start from the full lists.
std::vector<MenuSearchSection> filterMenu(const ExploreMenuViewModel::Categories& categories,
                                          const std::string& searchText);

}  // namespace yumbora
