/*
 * Gives the screen directory a function for each of the four basket pages that turns a page value
 * and its payload into a view.
 */
#include "basket/BasketScreens.h"

#include "basket/BasketBridges.h"
#include "basket/OrderConfirmationView.h"

namespace yumbora {

void addBasketScreens(ScreenDirectory& directory) {
  using platform::ui::AnyView;
  directory.addPage(PageCase::basketview, [](const Page&) { return AnyView(BasketView{}); });
  directory.addPage(PageCase::basketCheckoutView, [](const Page& page) {
    BasketCheckoutView bridge;
    // A page carrying another payload gives null here, and the bridge keeps its default binding.
    if (const auto* payload = page.as<page::BasketCheckoutView>()) bridge.selectionTab = payload->tabs;
    return AnyView(bridge);
  });
  directory.addPage(PageCase::checkoutView, [](const Page&) { return AnyView(CheckoutView{}); });
  directory.addPage(PageCase::orderComfiramationView, [](const Page& page) {
    OrderConfirmationView screen;
    if (const auto* payload = page.as<page::OrderTrack>()) {
      // The State objects are replaced whole, so the screen starts out with the payload's values.
      screen.orderID = platform::ui::State<std::int64_t>(payload->orderId);
      screen.resturantData = platform::ui::State<RestaurantDetailModel>(payload->restaurantData);
      screen.isFromOrder = payload->isOrderView;
    }
    return AnyView(screen);
  });
}

}  // namespace yumbora
