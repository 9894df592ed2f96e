#include "basket/BasketScreens.h"

#include "app/BasketBadge.h"
#include "basket/AvailableCouponsView.h"
#include "basket/BasketBridges.h"
#include "basket/CartViewController.h"
#include "basket/FreeProductsSheetView.h"
#include "basket/OrderConfirmationView.h"
#include "basket/OrderNoteBottomSheetView.h"
#include "basket/TimeSlotView.h"
#include "cart/CartManager.h"

namespace yumbora {

namespace {

void followBasketCount() {
  static bool following = false;
  if (following) return;
  following = true;
  auto& engine = CartManager::shared();
  BasketBadge::shared()->count.set(engine.totalCartCount.get());
  // The publisher announces before the new value is stored, so the new value is taken from it.
  static auto subscription = engine.totalCartCount.publisher().connect(
      [](const std::int64_t& count) { BasketBadge::shared()->count.set(count); });
}

}  // namespace

void addBasketScreens(ScreenDirectory& directory) {
  followBasketCount();
  directory.add("BasketView", [](const Page&) { return platform::ui::AnyView(BasketView{}); });
  directory.add("BasketCheckoutView", [](const Page& page) {
    BasketCheckoutView bridge;
    if (const auto* payload = page.as<page::BasketCheckoutView>()) bridge.selectionTab = payload->tabs;
    return platform::ui::AnyView(bridge);
  });
  directory.add("CheckoutView", [](const Page&) { return platform::ui::AnyView(CheckoutView{}); });
  directory.add("OrderConfirmationView", [](const Page& page) {
    OrderConfirmationView screen;
    if (const auto* payload = page.as<page::OrderTrack>()) {
      screen.orderID = platform::ui::State<std::int64_t>(payload->orderId);
      screen.resturantData = platform::ui::State<RestaurantDetailModel>(payload->restaurantData);
      screen.isFromOrder = payload->isOrderView;
    }
    return platform::ui::AnyView(screen);
  });
  // The sheets of the basket and the checkout, as the app's engine holds them now.
  directory.add("TimeSlotView", [](const Page&) {
    return platform::ui::AnyView(TimeSlotView(CartManager::shared().isDeliverySelected));
  });
  directory.add("AvailableCouponsView", [](const Page&) { return platform::ui::AnyView(AvailableCouponsView()); });
  directory.add("OrderNoteBottomSheetView",
                [](const Page&) { return platform::ui::AnyView(OrderNoteBottomSheetView()); });
  directory.add("FreeProductsSheetView", [](const Page&) {
    const auto& claim = CartViewController::lastClaim;
    return platform::ui::AnyView(FreeProductsSheetView(claim.requiredItems, claim.totalItems, claim.lines));
  });
}

}  // namespace yumbora
