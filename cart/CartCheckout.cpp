/*
 * Requests the restaurant's checkout extras and looks for the chosen address among those that can
 * be delivered to, keeping both results in the cart manager. The extras stay whole in
 * arrMainCheckout, and arrCheckout holds the part that fits delivery or pickup. The address lookup
 * empties address first and fills it only on a match, rebuilding the price breakdown either way.
 */
#include "cart/CartManager.h"
#include "cart/EngineRequest.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"

namespace yumbora {

void CartManager::fetchCheckoutList() {
  Json parameters = Json::object();
  parameters["restaurant_id"] = restaurant.get().id;
  parameters["nopaginate"] = "1";
  sendEngineRequest<std::vector<CheckOutListModel>>(
      parameters, {}, AppConstants::apiBase() + "checkout-list", HTTPMethod::GET, anchor_.ref(),
      [this](std::optional<std::vector<CheckOutListModel>> list, auto, bool) {
        // An answer without a list leaves the earlier extras, whole and filtered, as they were.
        if (!list) return;
        arrMainCheckout = std::move(*list);
        filterCheckoutExtras();
      });
}

// Filters from the whole list, so after isDeliverySelected changes another call is enough, with no
// new request.
void CartManager::filterCheckoutExtras() {
  const char* mode = isDeliverySelected ? "delivery" : "pickup";
  arrCheckout.clear();
  for (const auto& extra : arrMainCheckout)
    if (extra.type == mode || extra.type == "both") arrCheckout.push_back(extra);
}

void CartManager::fetchDeliverableAddress(std::weak_ptr<CheckoutScreen> screen) {
  address.reset();
  platform::foundation::logLine("Address Nil");
  auto chosen = StoredValues::selectedAddress();
  // A stored address with id 0 counts as none chosen, and nothing is requested.
  if (!chosen || chosen->id == 0) {
    if (auto shown = screen.lock()) shown->showDeliveryAddress();
    buildPriceBreakdown();
    return;
  }
  Json parameters = Json::object();
  parameters["nopaginate"] = "1";
  parameters["customer_id"] = StoredValues::customerId().value_or(0);
  parameters["restaurant_id"] = restaurant.get().id;
  parameters["status"] = "1";
  platform::foundation::logLine("*****Addess Find*****");
  // The chosen id is captured now, so a choice changed during the wait does not alter the match.
  // The screen is held weakly: one closed meanwhile is skipped, but the address is still set.
  sendEngineRequest<std::vector<std::shared_ptr<AddressModel>>>(
      parameters, {}, AppConstants::apiBase() + "address-book/", HTTPMethod::GET, anchor_.ref(),
      [this, chosenId = chosen->id, screen](std::optional<std::vector<std::shared_ptr<AddressModel>>> list, auto,
                                            bool) {
        std::shared_ptr<AddressModel> match;
        if (list)
          for (const auto& candidate : *list)
            if (candidate && candidate->deliveryStatus == "delivery_available" && candidate->id == chosenId) {
              match = candidate;
              break;
            }
        if (match) {
          address = match;
          buildPriceBreakdown();
          platform::foundation::logLine("Address Found");
          if (auto shown = screen.lock()) shown->showDeliveryAddress();
          return;
        }
        buildPriceBreakdown();
        if (auto shown = screen.lock()) shown->showDeliveryAddress();
      });
}

}  // namespace yumbora
