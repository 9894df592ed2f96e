#pragma once

#include <memory>
#include <string>

#include "app/Coordinator.h"
#include "basket/CartViewController.h"
#include "basket/CheckOutVC.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/uikit/Representable.h"

namespace yumbora {

// The basket opened from a restaurant's menu: back pops the page.
struct BasketView : platform::ui::uikit::ViewControllerRepresentable<BasketView> {
  std::shared_ptr<CartViewController> makeUIViewController(Context& context) const;
  void updateUIViewController(CartViewController&, Context&) const {}
};

// The basket opened from the tab shell: back returns to the home tab, "add more" opens the restaurant.
struct BasketCheckoutView : platform::ui::uikit::ViewControllerRepresentable<BasketCheckoutView> {
  platform::ui::Binding<std::string> selectionTab;
  std::shared_ptr<CartViewController> makeUIViewController(Context& context) const;
  void updateUIViewController(CartViewController&, Context&) const {}
};

// The checkout: back dismisses the page; a placed order shows the order-completed page and then empties the
// basket on the device.
struct CheckoutView : platform::ui::uikit::ViewControllerRepresentable<CheckoutView> {
  std::shared_ptr<CheckOutVC> makeUIViewController(Context& context) const;
  void updateUIViewController(CheckOutVC&, Context&) const {}
};

// What the checkout's order-placed step does with the placed order: pushes the order-completed page for it
// (with the basket's restaurant), sets "is_lastordershowup" and empties the basket on the device.
void showOrderCompleted(const std::shared_ptr<Coordinator>& coordinator, const OrderModel& order,
                        CartManager& engine = CartManager::shared());

}  // namespace yumbora
