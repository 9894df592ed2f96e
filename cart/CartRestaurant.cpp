/*
 * Loads the cart's restaurant and brings what depends on it up to date: availability flags,
 * payment methods, time slots and suggestions. Two requests run in a chain, details first and then
 * categories, each handing its answer to an apply method. The completion travels along and gets a
 * message when the details are missing, or nullopt once the chain ends. Availability has to be
 * settled before the slots load, because it can switch the cart from delivery to pickup.
 */
#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/PaymentAPIClient.h"

namespace yumbora {

namespace {

std::string lowerText(const std::string& text) { return platform::foundation::text::lowercased(text); }

}  // namespace

void CartManager::fetchRestaurantDetails(MessageCompletion completion) {
  // Cleared up front, so nothing stays selected if the request fails or the stored mode is no
  // longer offered.
  selectedPaymentMethod.reset();
  Json parameters = Json::object();
  if (platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    parameters["customer_id"] = StoredValues::customerId().value_or(0);
  sendEngineRequest<RestaurantDetailModel>(
      parameters, {std::to_string(restaurant.get().id)}, AppConstants::apiBase() + "restaurants/", HTTPMethod::GET,
      anchor_.ref(),
      [this, completion = std::move(completion)](std::optional<RestaurantDetailModel> record, auto, bool) {
        applyRestaurantDetails(std::move(record), completion);
      });
}

void CartManager::applyRestaurantDetails(std::optional<RestaurantDetailModel> record, MessageCompletion completion) {
  if (!record) return completion("Failed to get restaurant details.");
  restaurant.set(*record);
  StoredValues::setCartRestaurant(*record);
  // Each load starts from delivery. The check below turns it off only when it reaches its delivery
  // test, so a restaurant found closed keeps delivery selected.
  isDeliverySelected = true;
  evaluateRestaurantAvailability();
  arrPayments.clear();
  for (const auto& method : restaurant.get().arrPayments)
    if (lowerText(method.iosStatus) == "y") arrPayments.push_back(method);
  if (auto stored = StoredValues::selectedPaymentMode()) {
    bool offered = false;
    for (const auto& method : arrPayments) offered = offered || method.methodName == *stored;
    // A stored mode is restored only if the restaurant still offers it, and Apple Pay also needs a
    // device that supports it. Any other mode leaves the choice to the diner.
    if (offered && *stored == "Apple Pay") {
      if (platform::services::PaymentAPIClient::deviceSupportsWalletPay()) selectedPaymentMethod = *stored;
    } else if (offered && *stored == "Stripe") {
      selectedPaymentMethod = *stored;
    }
  }
  // The mode may have changed: the slots and extras follow it.
  loadTimeSlots();
  Json parameters = Json::object();
  parameters["prefilled"] = "1";
  parameters["nopaginate"] = "1";
  parameters["restaurant_id"] = restaurant.get().id;
  sendEngineRequest<std::vector<std::shared_ptr<CategoryModels>>>(
      parameters, {}, AppConstants::apiBase() + "categories/", HTTPMethod::GET, anchor_.ref(),
      [this, completion](std::optional<std::vector<std::shared_ptr<CategoryModels>>> categories, auto, bool) {
        applyCategorySuggestions(std::move(categories), completion);
      });
}

void CartManager::applyCategorySuggestions(std::optional<std::vector<std::shared_ptr<CategoryModels>>> categories,
                                           MessageCompletion completion) {
  // Emptied even when the request failed, so suggestions from an earlier load don't linger. The
  // cart is still recalculated and the completion still gets nullopt.
  arrAllSuggestion.clear();
  if (categories)
    for (const auto& category : *categories) {
      if (!category) continue;
      for (const auto& item : category->arrMenu)
        if (item && item->isSuggest == 1) arrAllSuggestion.push_back(item);
    }
  refreshSuggestions();
  recalculateCart();
  completion(std::nullopt);
}

// The first match wins: a restaurant that is "closed" and also not online sets only
// isRestaurantClosed. An empty online text counts as not accepting orders, while delivery and
// pickup are shut only by an explicit "no".
void CartManager::evaluateRestaurantAvailability() {
  const auto& r = restaurant.get();
  isRestaurantClosed = isRestaurantNotAcceptingOrder = isDeliveryClosed = isCollectionClosed = false;
  if (lowerText(r.restaurantPickup) == "no" && lowerText(r.restaurantDelivery) == "no") {
    isRestaurantClosed = true;
    return;
  }
  if (lowerText(r.restaurantStatus) == "closed") {
    isRestaurantClosed = true;
    return;
  }
  if (lowerText(r.online) != "yes") {
    isRestaurantNotAcceptingOrder = true;
    return;
  }
  if (lowerText(r.restaurantDelivery) == "no") {
    isDeliverySelected = false;
    isDeliveryClosed = true;
  }
  if (lowerText(r.restaurantPickup) == "no") isCollectionClosed = true;
}

}  // namespace yumbora
