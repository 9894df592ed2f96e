#pragma once

#include <functional>
#include <memory>
#include <string>

#include "models/MenuRecords.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// One menu item inside a category section: picture, name, veg mark, price, description and, when the
// restaurant takes online orders, the add button or the stepper showing how many the basket holds.
struct MenuItemRowView {
  std::shared_ptr<RestaurantMenuModel> item;
  bool showsImage = true;
  bool takesOrders = true;
  // Begins the row's accessibility identifiers: "menuItem" on the menu, "searchItem" in the search.
  std::string identifierPrefix = "menuItem";
  std::function<void()> onAdd;
  std::function<void()> onRemove;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
