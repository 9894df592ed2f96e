/*
 * Filters the menu's categories by item name into new sections, reading each category's
 * arrOriginalMenu. The sections share the item objects instead of copying them.
 */
#include "restaurant/MenuSearch.h"

#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

std::string withoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

std::vector<MenuSearchSection> filterMenu(const ExploreMenuViewModel::Categories& categories,
                                          const std::string& searchText) {
  // Typing "y ch" gives "ych", which matches "Cheesy Chips" because the name is compared as
  // "CheesyChips".
  auto query = withoutSpaces(searchText);
  std::vector<MenuSearchSection> result;
  for (const auto& category : categories) {
    if (!category) continue;
    MenuSearchSection section{category->id, category->categoryName, {}};
    for (const auto& item : category->arrOriginalMenu)
      if (item && (query.empty() ||
                   platform::foundation::text::localizedCaseInsensitiveContains(withoutSpaces(item->menuName), query)))
        section.items.push_back(item);
    // A category without matches is dropped only while there is text to search for.
    if (query.empty() || !section.items.empty()) result.push_back(std::move(section));
  }
  return result;
}

}  // namespace yumbora
