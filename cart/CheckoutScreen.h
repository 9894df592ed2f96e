#pragma once

namespace yumbora {

// What the basket engine asks of the checkout screen, so the engine runs without one.
class CheckoutScreen {
public:
  virtual ~CheckoutScreen() = default;
  // Puts the engine's delivery address into the address label when it has one (id not 0).
  virtual void showDeliveryAddress() = 0;
};

}  // namespace yumbora
