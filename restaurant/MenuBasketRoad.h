#pragma once

#include <memory>
#include <optional>
#include <string>

#include "models/AlertType.h"
#include "models/MenuRecords.h"
#include "models/RestaurantRecords.h"
#include "restaurant/ExploreMenuViewModel.h"

namespace yumbora {

class CartManager;

// What the alert of a kind says and which buttons it has.
struct MenuAlertContent {
  std::string title;
  std::string message;
  std::string primaryButton;
  std::optional<std::string> cancelButton;  // the conflict alert only
  bool primaryClosesMenu = false;
  bool primaryStartsNewBasket = false;
};

MenuAlertContent menuAlertContent(AlertType type, const std::string& restaurantName,
                                  const std::string& basketRestaurantName, const std::string& errorMessage);

// An item with two or more variants, or add-ons "yes" in any case, is configured in the add-ons sheet.
bool itemHasOptions(const RestaurantMenuModel& item);
// "£ 7.50": the basket bar's money text.
std::string basketMoneyText(double subTotal);

// What the menu screen makes of a restaurant's answer: an alert to raise (closed, or not taking online
// orders) and, when it offers only one of them, delivery or collection.
struct RestaurantState {
  std::optional<AlertType> alert;
  std::optional<bool> deliverySelected;
  bool deliveryClosed = false;
  bool collectionClosed = false;
};
RestaurantState evaluateRestaurantState(const RestaurantDetailModel& restaurant);
// Gives the basket engine the restaurant's delivery and collection flags and, when the restaurant offers only
// one, that mode with its time slots.
void applyRestaurantState(const RestaurantState& state, CartManager& cart);

// The menu screens' road into the basket: rows add and take away, a basket of another restaurant asks first
// ("Start new basket?" empties it and adds the wanted item, every time), and the menu's marks follow the
// basket after each change. The alert kind goes back to the plain one when an alert closes, so a failure of
// the view model always shows its own message.
class MenuBasketRoad {
public:
  enum class RowResult { changed, openSheet, conflict };

  explicit MenuBasketRoad(std::shared_ptr<ExploreMenuViewModel> menu) : menu_(std::move(menu)) {}

  AlertType alertType() const { return alertType_; }
  const std::shared_ptr<RestaurantMenuModel>& selectedItem() const { return selectedItem_; }
  void raise(AlertType type);
  void alertClosed();
  MenuAlertContent currentAlert() const;
  // When the restaurant's answer has been applied: the closed or not-accepting alert, and the basket engine's
  // delivery and collection flags and mode.
  void restaurantApplied();

  // The add button and the stepper's plus: one more of a plain item; an item with options opens its sheet.
  RowResult add(const std::shared_ptr<RestaurantMenuModel>& item);
  // The stepper's minus: one fewer from the item's last line, removed only at zero.
  void remove(const RestaurantMenuModel& item);
  // The conflict alert's primary button, for the selected item.
  RowResult startNewBasket();
  // After the add-ons sheet put a configured item into the basket.
  void addonAdded();
  // The item count and money text of the basket bar, for this restaurant's basket.
  std::int64_t itemCount() const;
  std::string totalText() const;

private:
  void basketChanged();

  std::shared_ptr<ExploreMenuViewModel> menu_;
  AlertType alertType_ = AlertType::defualt;
  std::shared_ptr<RestaurantMenuModel> selectedItem_;
};

}  // namespace yumbora
