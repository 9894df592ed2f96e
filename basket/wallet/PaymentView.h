#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "basket/cards/PaymentViewModel.h"
#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The payment-method page: its own view model's saved cards and four other ways to pay, the add-card screen in a
// sheet, and "Place Order", which moves on to the reservation-sent page. Every choice here is screen state only.
struct PaymentView : platform::ui::View<PaymentView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::StateObject<PaymentViewModel> paymentVM{[] { return std::make_shared<PaymentViewModel>(); }};
  platform::ui::State<std::optional<CardModel>> selectionCard{std::nullopt};
  platform::ui::State<bool> otherCardAddedd{false};
  platform::ui::State<std::vector<std::string>> arrPaymentMode{
      std::vector<std::string>{"Paypal", "Apple Pay", "Google Pay", "Cash on Delivery"}};
  platform::ui::State<std::string> selectionPaymentMode{std::string()};

  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView cardsGroup() const;
  platform::ui::AnyView otherOptionsGroup() const;
  platform::ui::AnyView bottomBar() const;
};

}  // namespace yumbora
