/*
 * Makes the basket and checkout pages from the scenes of the "Cart" storyboard and connects their
 * callbacks to the coordinator. Each make method looks up the coordinator, instantiates its scene,
 * passes the environment on and then sets the callbacks. The closures hold the coordinator by
 * shared pointer, so it lives at least as long as they do.
 */
#include "basket/BasketBridges.h"

#include <stdexcept>

#include "basket/CartScenes.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/uikit/Storyboard.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;

namespace {

// The scenes must be registered before the storyboard is asked for one; repeating the registration
// on each call costs nothing. A missing storyboard and a missing scene end in the same exception,
// so callers get a non-null controller.
template <class Controller>
std::shared_ptr<Controller> instantiateBasketScene(const std::string& identifier) {
  registerBasketScenes();
  auto storyboard = uikit::Storyboard::named("Cart");
  auto controller = storyboard ? storyboard->instantiate<Controller>(identifier) : nullptr;
  if (!controller) throw std::logic_error("The storyboard \"Cart\" has no scene " + identifier);
  return controller;
}

std::shared_ptr<Coordinator> bridgeCoordinator(const uikit::RepresentableContext& context) {
  auto coordinator = context.environment.object<Coordinator>();
  if (!coordinator) throw std::logic_error("The basket pages need a Coordinator in their environment");
  return coordinator;
}

}  // namespace

std::shared_ptr<CartViewController> BasketView::makeUIViewController(Context& context) const {
  auto coordinator = bridgeCoordinator(context);
  auto controller = instantiateBasketScene<CartViewController>("CartViewController");
  controller->environment = context.environment;
  controller->isFromMenu = true;
  controller->backAction = [coordinator] { coordinator->removeLast(); };
  controller->checkoutAction = [coordinator] { coordinator->push(Page::plain(PageCase::checkoutView)); };
  return controller;
}

std::shared_ptr<CartViewController> BasketCheckoutView::makeUIViewController(Context& context) const {
  auto coordinator = bridgeCoordinator(context);
  auto controller = instantiateBasketScene<CartViewController>("CartViewController");
  controller->environment = context.environment;
  controller->isFromMenu = false;
  auto tab = selectionTab;
  // The binding is captured by value through `tab`, so the closure does not refer to this bridge.
  // The page is popped first, then the home tab is selected.
  controller->backAction = [coordinator, tab] {
    coordinator->removeLast();
    tab.set("ic_addresshome1");
  };
  controller->checkoutAction = [coordinator] { coordinator->push(Page::plain(PageCase::checkoutView)); };
  // The restaurant is read at the tap and not when the page is made, so the menu opened is that of
  // the basket's restaurant at that moment.
  controller->loadMoreAction = [coordinator] {
    page::ExploreMenu menu;
    menu.id = CartManager::shared().restaurant.get().id;
    menu.isFromLoadMore = true;
    coordinator->push(Page::exploremenu(menu));
  };
  return controller;
}

// The restaurant is read for the page before the basket is cleared; keep the clearing last.
void showOrderCompleted(const std::shared_ptr<Coordinator>& coordinator, const OrderModel& order, CartManager& engine) {
  coordinator->push(Page::orderComfiramationView(order.id, engine.restaurant.get(), true));
  platform::foundation::UserDefaults::standard().set(StoredKey::isLastOrderShowUp, true);
  engine.clearCartLocally();
}

std::shared_ptr<CheckOutVC> CheckoutView::makeUIViewController(Context& context) const {
  auto coordinator = bridgeCoordinator(context);
  auto controller = instantiateBasketScene<CheckOutVC>("CheckOutVC");
  controller->environment = context.environment;
  auto dismiss = context.environment.dismiss;
  controller->checkoutBackAction = [dismiss, coordinator] {
    // A dismiss value without an action would do nothing, so the page is then popped from the
    // coordinator instead.
    if (dismiss.action)
      dismiss();
    else
      coordinator->removeLast();
  };
  controller->orderPlacedAction = [coordinator](const OrderModel& order) { showOrderCompleted(coordinator, order); };
  return controller;
}

}  // namespace yumbora
