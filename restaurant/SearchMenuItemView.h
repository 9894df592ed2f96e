#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "restaurant/MenuScreenModel.h"

namespace yumbora {

// The search inside one menu: the items whose names hold the typed text, by category, with the same rows,
// basket and add-ons sheet as the menu, and the basket bar. It starts with nothing typed each time it opens.
struct SearchMenuItemView : platform::ui::View<SearchMenuItemView> {
  SearchMenuItemView(std::shared_ptr<MenuScreenModel> model, std::function<void()> basketTapped)
      : screen(std::move(model)), openBasket(std::move(basketTapped)) {}

  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::ObservedObject<MenuScreenModel> screen;
  // The basket bar: the menu closes the search and opens the basket page.
  std::function<void()> openBasket;
  platform::ui::State<std::string> searchText{""};
  platform::ui::State<std::optional<std::shared_ptr<RestaurantMenuModel>>> sheetItem{std::nullopt};
  platform::ui::State<bool> isMoreDescription{false};
  platform::ui::State<std::shared_ptr<RestaurantMenuModel>> isMoreDescriptionText{
      std::make_shared<RestaurantMenuModel>()};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
