#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "models/AlertType.h"
#include "models/DineInRecords.h"
#include "models/OrderHistoryType.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The card of an order under way or of a current dine-in order: picture, name, number, amount, items, date,
// the estimate, and Track order (an order) or the foldable lines and bill (a dine-in order).
struct OrderHistoryRowView : platform::ui::View<OrderHistoryRowView> {
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::State<OrderModel> model;
  platform::ui::State<DineInOrderModel> dineModel;
  platform::ui::State<OrderHistoryType> orderhistryType;
  platform::ui::State<RestaurantDetailModel> restuarantData;
  std::vector<std::int64_t> arrFavRestaurant;
  platform::ui::State<bool> showOrderItem{false};
  std::function<void()> linkBtnAction;

  OrderHistoryRowView(OrderModel model, DineInOrderModel dineModel, OrderHistoryType type,
                      RestaurantDetailModel restuarantData, std::vector<std::int64_t> arrFavRestaurant,
                      std::function<void()> linkBtnAction)
      : model(std::move(model)),
        dineModel(std::move(dineModel)),
        orderhistryType(type),
        restuarantData(std::move(restuarantData)),
        arrFavRestaurant(std::move(arrFavRestaurant)),
        linkBtnAction(std::move(linkBtnAction)) {}

  platform::ui::AnyView body() const;
  void actionButtonTapped() const;

private:
  bool isDineIn() const { return orderhistryType.get() == OrderHistoryType::dineorderhistroy; }
  platform::ui::AnyView estimateSection() const;
  platform::ui::AnyView detailsSection() const;
};

// What a past-order card hands the my-orders screen when Reorder finds the basket or the restaurant in the way.
struct ReorderBindings {
  platform::ui::Binding<AlertType> actionType;
  platform::ui::Binding<bool> showError;
  platform::ui::Binding<std::string> restarantName;
  // The order whose lines the basket alert's Confirm puts in the basket.
  platform::ui::Binding<OrderModel> pendingReorder;
};

// The card of a finished order or of a past booking: picture, name, number, amount, items, outcome and date,
// Reorder or Rebook, and the review element.
//
// The records are plain values, not state: a list reloaded after a review shows the card of the order as it
// now is (its stars instead of Add Review).
struct OrderHistoryPreviewRowView : platform::ui::View<OrderHistoryPreviewRowView> {
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  OrderModel model;
  DineInOrderModel dineModel;
  OrderHistoryType orderhistryType;
  RestaurantDetailModel restuarantData;
  platform::ui::State<bool> writeRevieSheet{false};
  ReorderBindings bindings;

  OrderHistoryPreviewRowView(OrderModel model, DineInOrderModel dineModel, OrderHistoryType type,
                             RestaurantDetailModel restuarantData, ReorderBindings bindings)
      : model(std::move(model)),
        dineModel(std::move(dineModel)),
        orderhistryType(type),
        restuarantData(std::move(restuarantData)),
        bindings(std::move(bindings)) {}

  platform::ui::AnyView body() const;
  void reorderAction() const;

private:
  bool isDineIn() const { return orderhistryType == OrderHistoryType::dineorderhistroy; }
  platform::ui::AnyView actionRow() const;
};

// Three shimmering card outlines while the lists load.
struct OrderHistoryShimmerView : platform::ui::View<OrderHistoryShimmerView> {
  platform::ui::AnyView body() const;
};

// Puts a past order's lines into the basket and opens its restaurant's menu; false when the basket holds
// another restaurant's lines.
bool reorderIntoBasket(const OrderModel& order, Coordinator& coordinator);

}  // namespace yumbora
