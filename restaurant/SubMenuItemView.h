#pragma once

#include <functional>
#include <memory>
#include <string>

#include "models/MenuRecords.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// One menu item inside a category section: picture, name, veg mark, price, description and, when the
// restaurant takes online orders, the add button or the stepper showing how many the basket holds.
struct SubMenuItemView {
  // A description wider than this (in the 16-point system font) gets a "more" link.
  static constexpr double kMoreLinkWidth = 250;
  static bool descriptionNeedsMore(const std::string& description);

  std::shared_ptr<RestaurantMenuModel> item;
  bool showsImage = true;
  bool takesOrders = true;
  // Begins the row's accessibility identifiers: "menuItem" on the menu, "searchItem" in the search.
  std::string identifierPrefix = "menuItem";
  std::function<void()> onAdd;
  std::function<void()> onRemove;
  // The "more" link after a long description: the screen shows the whole text.
  std::function<void()> onMore;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
