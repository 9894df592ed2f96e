#pragma once

#include <cstdint>

#include "app/Coordinator.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// After an order is placed: the illustration, "Order Completed", and the ways on: tracking the order or home.
struct OrderConfirmationView : platform::ui::View<OrderConfirmationView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<RestaurantDetailModel> resturantData{RestaurantDetailModel{}};
  platform::ui::State<std::int64_t> orderID{0};
  bool isFromOrder = false;

  platform::ui::AnyView body() const;
  void trackOrder() const;
  void goHome() const;
};

}  // namespace yumbora
