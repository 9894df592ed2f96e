#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"
#include "restaurant/MenuScreenModel.h"
#include "restaurant/MenuTopBarSlot.h"

namespace yumbora {

// One restaurant's menu: the cover with its status, the logo row with "Make a reservation", the information
// block with delivery or collection, offers, the category sections of item rows, and at the foot the category
// tabs and the basket bar. A compact top bar stays at the top once the cover is scrolled away. The basket is
// the app's one basket.
struct RestaurantMenuView : platform::ui::View<RestaurantMenuView> {
  explicit RestaurantMenuView(std::int64_t restaurantId)
      : RestaurantMenuView(MenuOpening{.restaurantId = restaurantId}) {}
  explicit RestaurantMenuView(MenuOpening opening)
      : model([opening] { return std::make_shared<MenuScreenModel>(opening); }) {}

  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::Environment<platform::ui::EdgeInsets> safeArea{&platform::ui::EnvironmentValues::safeAreaInsets};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<MenuScreenModel> model;
  // Read by the top bar's slot alone, so the cover scrolling by redraws only the bar.
  platform::ui::State<std::shared_ptr<MenuTopBarVisibility>> topBar{std::make_shared<MenuTopBarVisibility>()};
  platform::ui::State<bool> businessInfoSheet{false};
  platform::ui::State<bool> allergiesInfoSheet{false};
  platform::ui::State<bool> makeaReservation{false};
  platform::ui::State<std::int64_t> currentTab{0};
  platform::ui::State<bool> isSearchBar{false};
  platform::ui::State<bool> categoryMenuShown{false};
  platform::ui::State<bool> isLogingView{false};
  platform::ui::State<bool> isMoreDescription{false};
  platform::ui::State<std::shared_ptr<RestaurantMenuModel>> isMoreDescriptionText{
      std::make_shared<RestaurantMenuModel>()};
  platform::ui::State<int> offerPage{0};
  // The item whose add-ons sheet is open.
  platform::ui::State<std::optional<std::shared_ptr<RestaurantMenuModel>>> sheetItem{std::nullopt};

  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView menuContent() const;
  platform::ui::AnyView sections() const;
  platform::ui::AnyView withPresentations(platform::ui::AnyView screen) const;
  void push(Page page) const;
  void reserve() const;
};

}  // namespace yumbora
