#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/MenuRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/UI.h"
#include "restaurant/AddonsViewModel.h"

namespace yumbora {

// Configures one menu item before it goes into the basket as a line of its own: a variant, the choices of
// the variant's add-on groups and a quantity, with the running price on its Add button. It can be closed at
// any time, also while it loads.
struct AddonsSheetView : platform::ui::View<AddonsSheetView> {
  AddonsSheetView(std::optional<RestaurantDetailModel> restaurant, std::shared_ptr<RestaurantMenuModel> item,
                  std::function<void(const RestaurantMenuModel&)> added)
      : restanrantData(std::move(restaurant)), selectedItem(std::move(item)), addonAdded(std::move(added)) {}

  platform::ui::Environment<platform::ui::DismissAction> dismiss{&platform::ui::EnvironmentValues::dismiss};
  std::optional<RestaurantDetailModel> restanrantData;
  std::shared_ptr<RestaurantMenuModel> selectedItem;
  std::function<void(const RestaurantMenuModel&)> addonAdded;

  platform::ui::StateObject<AddonsViewModel> viewModel;
  platform::ui::State<std::int64_t> quantity{1};
  platform::ui::State<std::string> errorMessage{""};
  platform::ui::State<bool> loaded{false};
  // Bumped after every choice, so the prices and badges redraw.
  platform::ui::State<int> choiceChanges{0};
  // The whole of a description or allergen sentence too long for its line.
  platform::ui::State<bool> isPopupPresent{false};
  platform::ui::State<std::string> isPopupDescription{""};

  platform::ui::AnyView body() const;

private:
  void load() const;
  void addToBasket() const;
};

}  // namespace yumbora
