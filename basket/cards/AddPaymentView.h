#pragma once

#include "basket/cards/PaymentViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The full add-card screen: card picture, five fields, "Save Card" (disabled while a save runs) and the one
// alert of its form model.
struct AddPaymentView : platform::ui::View<AddPaymentView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<PaymentViewModel> paymentVM;

  platform::ui::AnyView body() const;
  void saveCard() const;
};

}  // namespace yumbora
