#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "models/AlertType.h"
#include "models/RestaurantRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"
#include "ui/NotificationPublisher.h"

namespace yumbora {

// The receipt of one placed order (delivery or collection): the summary with its foldable lines, the
// instructions, the address (with the restaurant's map for a collection), the bill, how it was paid, why it
// failed, the points, Reorder and Help. It loads the order when it comes into view and again when a push
// about the same order arrives.
struct DineReceiptView : platform::ui::View<DineReceiptView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<std::optional<std::int64_t>> orderID;
  platform::ui::State<bool> showOrderItem{false};
  platform::ui::State<std::optional<RestaurantDetailModel>> selectionMapRestaurant{std::nullopt};
  // The alert Reorder raises when the restaurant or the basket is in the way.
  platform::ui::State<bool> showReorderAlert{false};
  platform::ui::State<AlertType> reorderAlert{AlertType::defualt};
  NotificationPublisher trackOrder{"OrderNotification"};

  explicit DineReceiptView(std::optional<std::int64_t> orderId) : orderID(orderId) {}

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void onAppearAction() const;
  void onOrderNotification(const platform::foundation::Json& object) const;
  void dismissReceipt() const;
  void toggleOrderItems() const;
  void openRestaurantMenu() const;
  void openDirections() const;
  void reorderFromReceipt() const;
  void confirmReorder() const;
  void openOrderHelp() const;

private:
  std::int64_t currentId() const { return orderID.get().value_or(0); }
  // The order has arrived at least once.
  bool loaded() const;
  platform::ui::AnyView orderSummaryView() const;
  platform::ui::AnyView orderLineRow(const UserCartModel& line) const;
  platform::ui::AnyView orderInstructionsView() const;
  platform::ui::AnyView addressDetailsView() const;
  platform::ui::AnyView restaurantMapBlock() const;
  platform::ui::AnyView billSectionView() const;
  platform::ui::AnyView failedReasonView() const;
  platform::ui::AnyView paymentCardView() const;
  platform::ui::AnyView actionRow() const;
  platform::ui::AnyView loadFailure() const;
  void signInFromReceipt() const;
};

}  // namespace yumbora
