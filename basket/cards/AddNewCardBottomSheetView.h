#pragma once

#include <functional>
#include <memory>
#include <string>

#include "basket/cards/CardSheetDelegates.h"
#include "basket/cards/PaymentManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// What the live card face above the add-card form is drawn from: the typed texts, the carousel position and
// the reader's geometry.
struct CardFacePreviewInputs {
  platform::ui::Binding<std::string> name;
  platform::ui::Binding<std::string> number;
  platform::ui::Binding<std::string> date;
  platform::ui::Binding<int> currentIndex;
  platform::ui::GeometryProxy geometry;
  bool isAddcard = true;
};
using CardFacePreview = std::function<platform::ui::AnyView(const CardFacePreviewInputs&)>;

// The sheet in which the diner types a new card and saves it: the field check, the payment service's card
// payment method, then the service stores the card. A saved card goes to the delegate and the sheet closes;
// a failure shows in the alert and keeps what was typed. The card selection sheet opens it without the card
// face; the wallet opens it with `isShowdemoCard` and its own face in `cardFacePreview`.
struct AddNewCardBottomSheetView : platform::ui::View<AddNewCardBottomSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::State<std::string> cardholderName{std::string()};
  platform::ui::State<std::string> cardNumber{std::string()};
  platform::ui::State<std::string> cardExp{std::string()};
  platform::ui::State<std::string> cardCvv{std::string()};
  platform::ui::State<bool> isDefualtCard{false};
  platform::ui::StateObject<PaymentManager> viewModel;
  platform::ui::State<int> currentIndex{0};
  platform::ui::State<bool> isShowdemoCard{false};
  // Edit mode: another title, the fields filled from `cardDetails` (the CVC is typed anew), and the save
  // replaces that card.
  platform::ui::State<bool> isEditCardView{false};
  platform::ui::State<CardModel> cardDetails{CardModel{}};
  std::shared_ptr<AddCardViewDelegate> delegate;
  // A save under way (the payment service's step included): "Save & Confirm" takes no second tap.
  platform::ui::State<bool> isSaving{false};
  CardFacePreview cardFacePreview;

  platform::ui::AnyView body() const;
  void saveCard() const;
  void clearCardForm() const;
  void fillForEdit() const;
  void onCardSaved(const std::optional<CardModel>& card) const;
};

}  // namespace yumbora
