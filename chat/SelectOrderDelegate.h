#pragma once

// What the order picker tells of the order the diner chose: the restaurant chat list adopts it to open the chat
// about that order.

#include <functional>
#include <memory>

#include "models/OrderRecords.h"

namespace yumbora {

struct SelectOrderDelegate {
  virtual ~SelectOrderDelegate() = default;
  virtual void orderSelected(const OrderModel& order) = 0;
};

// The chat list's adopter: the chosen order goes to `orderSelectToChat`, and nowhere while that is unset.
struct OrderSelectToChat final : SelectOrderDelegate {
  std::function<void(const OrderModel&)> orderSelectToChat;

  explicit OrderSelectToChat(std::function<void(const OrderModel&)> orderSelectToChat)
      : orderSelectToChat(std::move(orderSelectToChat)) {}
  void orderSelected(const OrderModel& order) override {
    if (orderSelectToChat) orderSelectToChat(order);
  }
};

inline std::shared_ptr<SelectOrderDelegate> orderSelectToChat(std::function<void(const OrderModel&)> action) {
  return std::make_shared<OrderSelectToChat>(std::move(action));
}

}  // namespace yumbora
