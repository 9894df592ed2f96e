/*
 * Carries the menu's add, remove and new-basket actions into the shared CartManager and decides
 * which alert the screen shows. A restaurant's answer is first turned into a RestaurantState by a
 * function without side effects, then applied to the cart, and its alert, if there is one, is
 * raised last. Alerts share the view model's showError flag with load failures, and alertType_
 * tells the two apart. Basket changes made here end in basketChanged, which brings the menu's
 * marks back in line with the cart.
 */
#include "restaurant/MenuBasketRoad.h"

#include "cart/CartManager.h"
#include "models/MoneyText.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

constexpr const char* kMenuAlertTitle = "Yumobra";

std::string lowerText(const std::string& text) { return platform::foundation::text::lowercased(text); }

}  // namespace

MenuAlertContent menuAlertContent(AlertType type, const std::string& restaurantName,
                                  const std::string& basketRestaurantName, const std::string& errorMessage) {
  switch (type) {
    case AlertType::closeResetaurnat:
      return {kMenuAlertTitle, "Unfortunately " + restaurantName + " is currently closed.", "Ok", std::nullopt, true};
    case AlertType::isDelivery:
      return {kMenuAlertTitle, restaurantName + " is not providing delivery at the moment.", "Ok", std::nullopt};
    case AlertType::isCollection:
      return {kMenuAlertTitle, restaurantName + " is not providing collection at the moment.", "Ok", std::nullopt};
    case AlertType::notAcceptOrder:
      return {kMenuAlertTitle, "Unfortunately, " + restaurantName + " is not accepting online order at the moment.",
              "Ok", std::nullopt, true};
    case AlertType::deleteCart:
      return {kMenuAlertTitle,
              "Your basket already contains items from " + basketRestaurantName +
                  ". Do you wish to clear the basket and add this item instead?",
              "Start new basket?",
              "Cancel",
              false,
              true};
    case AlertType::defualt:
    case AlertType::primary:
    case AlertType::clearBasket:
      break;
  }
  // The kinds without a text of their own end here and show the view model's errorMessage, which
  // is how a load failure reaches the diner.
  return {kMenuAlertTitle, errorMessage, "ok", std::nullopt};
}

bool itemHasOptions(const RestaurantMenuModel& item) {
  return item.arrVariant.size() >= 2 || lowerText(item.addOns) == "yes";
}

std::string basketMoneyText(double subTotal) { return moneyText(subTotal, {.spaced = true}); }

// Compares the yes/no and status texts in lower case. With pickup "no", delivery "yes", status
// "open" and online "yes", delivery is selected, collectionClosed is set and no alert is raised.
// With both modes "no", or status "closed", the closed alert wins before the online setting is
// looked at.
RestaurantState evaluateRestaurantState(const RestaurantDetailModel& restaurant) {
  RestaurantState state;
  auto pickup = lowerText(restaurant.restaurantPickup);
  auto delivery = lowerText(restaurant.restaurantDelivery);
  auto status = lowerText(restaurant.restaurantStatus);
  if (delivery == "no") state.deliverySelected = false;
  if (pickup == "no") state.deliverySelected = true;
  if ((pickup == "no" && delivery == "no") || status == "closed") {
    state.alert = AlertType::closeResetaurnat;
    return state;
  }
  // A restaurant offering both modes goes on to the online check whatever its status, short of
  // "closed"; with fewer modes the status must be "open".
  if (!(pickup == "yes" && delivery == "yes") && status != "open") return state;
  if (lowerText(restaurant.online) != "yes") {
    state.alert = AlertType::notAcceptOrder;
    return state;
  }
  state.deliveryClosed = delivery == "no";
  state.collectionClosed = pickup == "no";
  return state;
}

void applyRestaurantState(const RestaurantState& state, CartManager& cart) {
  cart.isDeliveryClosed = state.deliveryClosed;
  cart.isCollectionClosed = state.collectionClosed;
  // An empty deliverySelected keeps the diner's own choice. The slots are loaded only when the
  // mode really changes, and after it is set, so that they match the new mode.
  if (state.deliverySelected && cart.isDeliverySelected != *state.deliverySelected) {
    cart.isDeliverySelected = *state.deliverySelected;
    cart.loadTimeSlots();
  }
}

// Sets the kind before the flag, so currentAlert already has the right text when the screen reacts
// to showError.
void MenuBasketRoad::raise(AlertType type) {
  alertType_ = type;
  menu_->showError = true;
}

void MenuBasketRoad::alertClosed() {
  menu_->showError = false;
  alertType_ = AlertType::defualt;
}

MenuAlertContent MenuBasketRoad::currentAlert() const {
  return menuAlertContent(alertType_, menu_->restanrantData.get().restaurantName,
                          CartManager::shared().restaurant.get().restaurantName, menu_->errorMessage.get());
}

void MenuBasketRoad::restaurantApplied() {
  auto state = evaluateRestaurantState(menu_->restanrantData.get());
  applyRestaurantState(state, CartManager::shared());
  if (state.alert) raise(*state.alert);
}

MenuBasketRoad::RowResult MenuBasketRoad::add(const std::shared_ptr<RestaurantMenuModel>& item) {
  auto& cart = CartManager::shared();
  if (!item) return RowResult::changed;
  // Checked before the options, so an item that would open the sheet also asks first when the
  // basket belongs to another restaurant. The item is remembered for startNewBasket.
  if (!cart.arrCartItem.empty() && cart.restaurant.get().id != item->restId) {
    selectedItem_ = item;
    raise(AlertType::deleteCart);
    return RowResult::conflict;
  }
  if (itemHasOptions(*item)) return RowResult::openSheet;
  cart.addToCart(*item, menu_->restanrantData.get(), false);
  basketChanged();
  return RowResult::changed;
}

void MenuBasketRoad::remove(const RestaurantMenuModel& item) {
  auto& cart = CartManager::shared();
  // Walks from the newest line to the oldest: with three lines the index runs 2, 1, 0, and the
  // test before the decrement stops the unsigned index from wrapping. Only the first match is
  // touched, so a quantity of 2 becomes 1 and a quantity of 1 removes the line.
  for (std::size_t index = cart.arrCartItem.size(); index-- > 0;) {
    const auto& line = cart.arrCartItem[index];
    if (!line || line->itemId != item.id) continue;
    if (line->itemQuauntity > 1)
      cart.decreaseQuantity(index);
    else
      cart.removeCartItem(index);
    basketChanged();
    return;
  }
}

MenuBasketRoad::RowResult MenuBasketRoad::startNewBasket() {
  // The basket is emptied first so that add() no longer sees a conflict. Its result is passed on,
  // because the wanted item may still need its options sheet.
  CartManager::shared().clearCart();
  basketChanged();
  if (!selectedItem_) return RowResult::changed;
  return add(selectedItem_);
}

void MenuBasketRoad::addonAdded() { basketChanged(); }

std::int64_t MenuBasketRoad::itemCount() const {
  auto& cart = CartManager::shared();
  // A basket filled at another restaurant counts as 0 here, so this menu does not show foreign
  // items as its own; totalText gives an empty text in the same case.
  if (!cart.arrCartItem.empty() && cart.restaurant.get().id != menu_->restanrantData.get().id) return 0;
  return cart.totalCartCount.get();
}

std::string MenuBasketRoad::totalText() const {
  auto& cart = CartManager::shared();
  if (!cart.arrCartItem.empty() && cart.restaurant.get().id != menu_->restanrantData.get().id) return "";
  return basketMoneyText(cart.subTotal);
}

void MenuBasketRoad::basketChanged() {
  menu_->syncMenuWithCart();
  // The items are shared records changed in place: announce, so every screen showing them redraws.
  menu_->sendWillChange();
}

}  // namespace yumbora
