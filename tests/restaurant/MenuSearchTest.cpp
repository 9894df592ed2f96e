/*
 * Checks the menu search: filterMenu turns the categories into sections that hold only the dishes
 * whose names match the typed text, and leaves the categories it was given unchanged. The menu is
 * made by hand, so no service is needed.
 */
#include <gtest/gtest.h>

#include "restaurant/MenuSearch.h"

namespace yumbora::testing {
namespace menu_search_test {

std::shared_ptr<CategoryModels> category(std::int64_t id, const std::string& name, std::vector<std::string> dishes) {
  std::vector<std::shared_ptr<RestaurantMenuModel>> items;
  for (auto& dish : dishes) {
    auto item = std::make_shared<RestaurantMenuModel>();
    item->menuName = dish;
    items.push_back(item);
  }
  return std::make_shared<CategoryModels>(name, id, items);
}

TEST(MenuSearchTest, MatchingNamesKeepTheirCategoriesAndTheMenuIsLeftWhole) {
  ExploreMenuViewModel::Categories menu{category(1, "Tandoori", {"Chicken Tikka", "Seekh Kebab"}),
                                        category(2, "Desserts", {"Kulfi"}), category(3, "Empty", {})};
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::size_t>> sections;
  };
  // Letter case and spaces do not count, so "chickent ikka" finds "Chicken Tikka", and a match may
  // lie inside a word, like "ulf" in "Kulfi". An empty text keeps all sections, even the one
  // without dishes; with any other text here, sections without a match disappear.
  for (const auto& c : std::vector<Case>{{"", {{"Tandoori", 2}, {"Desserts", 1}, {"Empty", 0}}},
                                         {"TIKKA", {{"Tandoori", 1}}},
                                         {"chickent ikka", {{"Tandoori", 1}}},
                                         {"kk", {{"Tandoori", 1}}},
                                         {"ulf", {{"Desserts", 1}}},
                                         {"pizza", {}}}) {
    std::vector<std::pair<std::string, std::size_t>> found;
    for (const auto& section : filterMenu(menu, c.text)) found.emplace_back(section.categoryName, section.items.size());
    EXPECT_EQ(found, c.sections) << c.text;
  }
  EXPECT_EQ(menu[0]->arrMenu.size(), 2u) << "the menu's own lists are untouched";
}

}  // namespace menu_search_test
}  // namespace yumbora::testing
