#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "restaurant/MenuScreenModel.h"

namespace yumbora {

// The search inside one menu: the items whose names hold the typed text, by category, with the same rows,
// basket and add-ons sheet as the menu. It starts with nothing typed each time it opens.
struct SearchMenuItemView : platform::ui::View<SearchMenuItemView> {
  explicit SearchMenuItemView(std::shared_ptr<MenuScreenModel> model) : screen(std::move(model)) {}

  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::ObservedObject<MenuScreenModel> screen;
  platform::ui::State<std::string> searchText{""};
  platform::ui::State<std::optional<std::shared_ptr<RestaurantMenuModel>>> sheetItem{std::nullopt};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
