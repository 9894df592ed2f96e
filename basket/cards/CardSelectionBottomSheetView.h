#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basket/cards/CardSheetDelegates.h"
#include "basket/cards/PaymentManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The "Confirm" label of the card sheets: white "Gilroy-SemiBold" at `fontSize`, as wide as offered and at
// most `maxHeight` high (no limit without one).
platform::ui::AnyView confirmButtonLabel(double fontSize, std::optional<double> maxHeight = std::nullopt);
// `content` with the "Yumobra" alert of a confirm made without a choice: `message` and one destructive "OK".
platform::ui::AnyView selectionAlert(const platform::ui::AnyView& content, platform::ui::Binding<bool> isPresented,
                                     const std::string& message, std::function<void()> action = {});

// One saved card of the selection sheet: brand icon, "•••• 4242", the tick when chosen.
struct CardSelectionRowView {
  CardModel card;
  bool isSelected = false;
  std::function<void()> ontapped;
  platform::ui::AnyView body() const;
};

// The sheet in which the diner picks a saved card for a payment or adds a new one. "Confirm" with a card,
// or a card saved in the add-card sheet, goes to the delegate and the sheet closes; closing it otherwise
// reports nothing.
struct CardSelectionBottomSheetView : platform::ui::View<CardSelectionBottomSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<CardSelectionBottomSheetViewDelegate> delegate;
  platform::ui::State<bool> isAddCard{false};
  platform::ui::State<CardModel> selectedCard{CardModel{}};
  platform::ui::StateObject<PaymentManager> viewModel;
  platform::ui::State<bool> showAlert{false};

  platform::ui::AnyView body() const;
  void confirm() const;
  // The add-card sheet's saved card.
  void didAddCard(const std::optional<CardModel>& card) const;
};

// The card-selection sheet as the payment-method sheet opens it: reporting to `didSelectCard`, starting
// with `selectedCard` ticked.
platform::ui::AnyView makeCardSelectionSheetView(CardReport didSelectCard, CardModel selectedCard);

}  // namespace yumbora
