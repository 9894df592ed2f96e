#pragma once

#include "account/ProfileViewModels.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The sheet that lists the diner's saved cards and makes the ticked one the app's chosen card
// ("selected_card"), which the checkout starts with. It loads the cards itself and stays open after "Select".
struct SelectPaymentMethodSheetView : platform::ui::View<SelectPaymentMethodSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM;
  platform::ui::State<CardModel> selectedCard{CardModel{}};

  platform::ui::AnyView body() const;
  void saveSelectedCard() const;
};

}  // namespace yumbora
