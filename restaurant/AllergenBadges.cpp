/*
 * Builds the list of badges for a restaurant by walking a fixed table and keeping each entry whose
 * title occurs in the restaurant's own list. The table therefore sets the order: a restaurant
 * naming Fish, then Halal, gets Halal first.
 */
#include <algorithm>
#include <array>

#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

namespace {

// The badges in the order they are shown: the text looked for in the restaurant's list, and its image.
const std::array<AllergiesCellData, 12>& allergenBadgeTable() {
  // Built once, on the first call, and shared by later ones. Titles must match the restaurant's
  // words exactly, capitals included, or the badge is left out.
  static const std::array<AllergiesCellData, 12> table{{{"Halal", "halal"},
                                                        {"Vegan", "vagan"},
                                                        {"Vegetarian", "vegetarian"},
                                                        {"Nuts", "nut"},
                                                        {"Gluten", "gluten"},
                                                        {"Dairy", "milk"},
                                                        {"Crustaceans", "crab"},
                                                        {"Molluscs", "shellfish"},
                                                        {"Fish", "fish"},
                                                        {"Sulphur dioxide", "so2"},
                                                        {"Eggs", "egg"},
                                                        {"Sulphites", "lab"}}};
  return table;
}

}  // namespace

void ExploreMenuViewModel::buildAllergenCells() {
  // Emptied first, so that a second call replaces the badges instead of doubling them.
  arrAllergies = {};
  const auto& named = restanrantData.get().allergies;
  for (const auto& badge : allergenBadgeTable())
    if (std::find(named.begin(), named.end(), badge.title) != named.end())
      arrAllergies.modify([&badge](std::vector<AllergiesCellData>& list) { list.push_back(badge); });
}

}  // namespace yumbora
