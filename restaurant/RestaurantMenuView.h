#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"
#include "restaurant/MenuScreenModel.h"

namespace yumbora {

// One restaurant's menu: header with its status and today's hours, delivery or collection, offers, the
// category tabs and sections of item rows, and the basket bar. The basket is the app's one basket.
struct RestaurantMenuView : platform::ui::View<RestaurantMenuView> {
  explicit RestaurantMenuView(std::int64_t restaurantId)
      : model([restaurantId] { return std::make_shared<MenuScreenModel>(restaurantId); }) {}

  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<MenuScreenModel> model;
  platform::ui::State<bool> allergiesInfoSheet{false};
  platform::ui::State<std::int64_t> currentTab{0};
  platform::ui::State<bool> isSearchBar{false};
  platform::ui::State<bool> isLogingView{false};
  // The item whose add-ons sheet is open.
  platform::ui::State<std::optional<std::shared_ptr<RestaurantMenuModel>>> sheetItem{std::nullopt};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
