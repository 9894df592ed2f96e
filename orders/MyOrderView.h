#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"
#include "models/OrderHistoryType.h"
#include "models/RestaurantRecords.h"
#include "orders/OrderHistoryCards.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"
#include "ui/NotificationPublisher.h"

namespace yumbora {

// The diner's orders ("Orders") or a restaurant's dine-in orders ("Dine In History"), split into "Active" and
// "Completed". It reloads on coming into view, on a segment change, on a pull, on "ReviewGet" and, for
// orders, on "OrderNotification"; it shows the alerts its past-order cards raise while reordering.
struct MyOrderView : platform::ui::View<MyOrderView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  NotificationPublisher reviewGet{"ReviewGet"};
  platform::ui::State<std::string> selectSegment{std::string("Active")};
  platform::ui::State<AlertType> alertType{AlertType::defualt};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::StateObject<HomeViewModel> homeVM{[] { return std::make_shared<HomeViewModel>(); }};
  platform::ui::State<OrderHistoryType> orderhistryType;
  platform::ui::State<RestaurantDetailModel> restuarantData;
  platform::ui::State<std::string> restarantNameBind{std::string()};
  platform::ui::State<bool> showError{false};
  platform::ui::State<OrderModel> pendingReorder{OrderModel{}};
  NotificationPublisher trackOrder{"OrderNotification"};

  MyOrderView(OrderHistoryType type, RestaurantDetailModel restaurant)
      : orderhistryType(type), restuarantData(std::move(restaurant)) {}

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void onAppearAction() const;
  void segmentChanged(const std::string& segment) const;
  void refresh() const;
  void onReviewGet() const;
  void onOrderNotification() const;
  void toggleFavourite(const OrderModel& order) const;
  void openReceipt(const OrderModel& order) const;
  void confirmBasketAlert() const;

private:
  bool isDineIn() const { return orderhistryType.get() == OrderHistoryType::dineorderhistroy; }
  void reloadFavourites() const;
  platform::ui::AnyView list() const;
  // A card's tap keeps the order's id, not a copy of its record, for a list of hundreds of cards.
  void openPreviousReceipt(std::int64_t orderId) const;
  platform::ui::AnyView withAlert(platform::ui::AnyView content) const;
};

}  // namespace yumbora
