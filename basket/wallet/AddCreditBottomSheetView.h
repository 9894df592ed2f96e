#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileViewModels.h"
#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// One round amount chip of the add-credit sheet.
struct AmountButtonRowView : platform::ui::View<AmountButtonRowView> {
  platform::ui::State<double> title{0.0};
  bool isSelect = false;
  std::function<void()> onTapped{};

  platform::ui::AnyView body() const;
};

// The sheet in which the diner tops up wallet credit: an amount from the chips, a saved card chosen in the
// card-selection sheet, and "Pay & Add Credits", which charges the card through the account view model.
struct AddCreditBottomSheetView : platform::ui::View<AddCreditBottomSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<double> amoutValue{0.0};
  platform::ui::State<std::vector<double>> arraCreditAmount{std::vector<double>{5, 10, 15, 20, 25, 30}};
  // "Stripe" for a card, "COD" for cash, empty before a choice.
  platform::ui::State<std::string> selectMethod{std::string()};
  platform::ui::State<CardModel> selectedCard{CardModel{}};
  platform::ui::State<bool> iscardSheetPresent{false};

  platform::ui::AnyView body() const;

  // Actions, also run by tests.
  void payAndAddCredits() const;
  // The card-selection sheet's choice; an absent card keeps the one held.
  void didSelectCard(const std::optional<CardModel>& card) const;
};

}  // namespace yumbora
