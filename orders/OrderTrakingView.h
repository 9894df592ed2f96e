#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"
#include "platform/ui/state/TimerPublisher.h"
#include "ui/NotificationPublisher.h"

namespace yumbora {

// The live screen of one placed order: its status, summary, note, delivery or collection details, timeline
// and help. It loads the order when it comes into view, on a pull, and when a push about this order arrives.
struct OrderTrakingView : platform::ui::View<OrderTrakingView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<RestaurantDetailModel> resturantData;
  platform::ui::State<std::optional<RestaurantDetailModel>> selectionMapRestaurant{std::nullopt};
  platform::ui::State<std::int64_t> orderID;
  platform::ui::State<bool> showOrderItem{false};
  platform::ui::State<bool> writeReview{false};
  platform::ui::State<int> numberOfSteps;
  platform::ui::State<int> totalItems;
  bool isFromOrder = false;
  NotificationPublisher trackOrder{"OrderNotification"};
  platform::ui::State<std::string> currentTime{std::string()};
  platform::ui::TimerPublisher timer{std::chrono::seconds(1)};

  OrderTrakingView(RestaurantDetailModel restaurantData, std::int64_t orderId, int numberOfSteps, int totalItems,
                   bool isFromOrder)
      : resturantData(std::move(restaurantData)),
        orderID(orderId),
        numberOfSteps(std::max(0, std::min(numberOfSteps, 4))),
        totalItems(totalItems),
        isFromOrder(isFromOrder) {}

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void onAppearAction() const;
  void clockTick() const;
  void onOrderNotification(const platform::foundation::Json& object) const;
  void refresh() const;
  void backAction() const;
  void openRestaurantMenu() const;
  void openOrderHelpChat() const;
  void openDirections() const;
  void toggleOrderItems() const;
  void startReview() const;

private:
  // The restaurant every section uses: the one opened with, else the order's own (Opened from a push).
  RestaurantDetailModel restaurant() const;
  platform::ui::AnyView statusSection() const;
  platform::ui::AnyView estimatedTimeBlock() const;
  platform::ui::AnyView reviewButton() const;
  platform::ui::AnyView orderSummaryCard() const;
  platform::ui::AnyView orderDetailsContent() const;
  platform::ui::AnyView orderLineCard(const UserCartModel& line) const;
  platform::ui::AnyView paymentBox() const;
  platform::ui::AnyView orderNoteContent() const;
  platform::ui::AnyView deliveryDetailsContent() const;
  platform::ui::AnyView restaurantMap() const;
  platform::ui::AnyView timelineCard() const;
  platform::ui::AnyView stepRow(int index, int reached, int rows, bool delivery) const;
  platform::ui::AnyView helpButton() const;
  platform::ui::AnyView loadingOverlay() const;
};

}  // namespace yumbora
