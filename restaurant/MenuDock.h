#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/UI.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

struct MenuDockInput {
  ExploreMenuViewModel::Categories categories;
  std::int64_t currentTab = 0;
  std::function<void(std::int64_t)> chooseTab;
  // The category menu's list of categories is open.
  platform::ui::Binding<bool> categoryMenuShown;
  // The basket bar shows only while the basket holds this restaurant's items.
  bool basketShown = false;
  std::int64_t itemCount = 0;
  std::string totalPrice;
  std::function<void()> openBasket;
};

// The basket image with its item count badge (none while the basket is empty).
platform::ui::AnyView menuCartButton(std::int64_t numberOfItem);
// The basket bar's label: the basket with its count, "View Basket" and the money text.
platform::ui::AnyView menuBasketBarLabel(std::int64_t count, const std::string& total);
// The category menu's entries: every category, last first; a choice selects it (and the tab strip follows).
std::vector<platform::ui::AlertButton> menuCategoryEntries(const ExploreMenuViewModel::Categories& categories,
                                                           const std::function<void(std::int64_t)>& choose);
// The category menu lists the categories last first.
ExploreMenuViewModel::Categories menuCategoryMenuOrder(const ExploreMenuViewModel::Categories& categories);

// The foot of the menu screen: a divider, the category tabs (the chosen one underlined, the strip brought to it)
// with the category menu, and the basket bar.
platform::ui::AnyView menuDock(const MenuDockInput& input);

}  // namespace yumbora
