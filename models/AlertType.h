#pragma once

namespace yumbora {

// The kinds of the one system alert of the menu screens and of the reorder roads into the basket.
enum class AlertType {
  defualt,
  closeResetaurnat,
  isDelivery,
  isCollection,
  notAcceptOrder,
  primary,
  deleteCart,
  clearBasket
};

}  // namespace yumbora
