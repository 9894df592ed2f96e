#pragma once

#include <memory>
#include <string>

#include "basket/cards/PaymentManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Changes one saved card: the diner types the card again (with its CVC; the stored card's is never known)
// and the save replaces the opened card by the new one. The face above the form shows the opened card.
struct EditCardView : platform::ui::View<EditCardView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<CardModel> cardDetails{CardModel{}};
  platform::ui::State<bool> isDefualtCard{false};
  platform::ui::StateObject<PaymentManager> viewModel;
  platform::ui::State<std::string> cardholderName{std::string()};
  platform::ui::State<std::string> cardNumber{std::string()};
  platform::ui::State<std::string> cardExp{std::string()};
  platform::ui::State<std::string> cardCvv{std::string()};
  // The card being edited, as it was opened: what the save replaces, even after "Clear".
  platform::ui::State<CardModel> openedCard{CardModel{}};
  // A save under way: the save button takes no second tap.
  platform::ui::State<bool> isSaving{false};

  explicit EditCardView(CardModel card = {}) : cardDetails(card), openedCard(std::move(card)) {}

  platform::ui::AnyView body() const;
  void fillFromCard() const;
  void clearCardForm() const;
  void saveCard() const;
  void onCardSaved(const std::optional<CardModel>& card) const;
};

// The card face of the edit view, drawn from `card` alone ("Customer Name" and placeholders for no card).
platform::ui::AnyView editCardFace(const CardModel& card);

}  // namespace yumbora
