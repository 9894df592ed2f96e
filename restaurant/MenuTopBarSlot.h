#pragma once

#include <memory>

#include "platform/ui/UI.h"
#include "restaurant/MenuHeader.h"

namespace yumbora {

// Whether the compact top bar shows, set as the cover scrolls by. Only the bar's own slot watches it, so the
// bar coming and going redraws the bar, not the menu under it.
struct MenuTopBarVisibility : platform::ui::ObservableObject {
  platform::ui::Published<bool> shown{this, false};
};

// The place of the compact top bar over the menu: the bar while it shows (and no search is open), else nothing.
struct MenuTopBarSlot : platform::ui::View<MenuTopBarSlot> {
  MenuTopBarSlot(std::shared_ptr<MenuTopBarVisibility> visibility, RestaurantDetailModel restaurant,
                 MenuHeaderActions actions, double topInset, bool searching)
      : visibility(std::move(visibility)),
        restaurant(std::move(restaurant)),
        actions(std::move(actions)),
        topInset(topInset),
        searching(searching) {}

  platform::ui::ObservedObject<MenuTopBarVisibility> visibility;
  RestaurantDetailModel restaurant;
  MenuHeaderActions actions;
  double topInset;
  bool searching;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
