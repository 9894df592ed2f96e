#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AccountRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// Told of the payment method the diner confirmed: "Stripe" (with the card), "Apple Pay" or "COD".
class PaymentMethodBottomSheetViewDelegate {
public:
  virtual ~PaymentMethodBottomSheetViewDelegate() = default;
  virtual void applyPaymentMethod(const std::string& method, const std::optional<CardModel>& card) = 0;
};

// One payment method: its icon, its title and the tick when chosen.
struct PaymentMethodRowView {
  std::string imageIcon;
  std::string title;
  bool isSelected = false;
  std::function<void()> onTapped;
  platform::ui::AnyView body() const;
};

// The card payment row: the chosen card with "Change", or the plain title while no card is chosen.
struct StripeMethodRowView {
  std::string imageIcon;
  std::string title;
  bool isSelected = false;
  platform::ui::Binding<CardModel> card;
  std::function<void()> onTapped;
  std::function<void()> onChangeCardTapped;
  platform::ui::AnyView body() const;
};

// The sheet in which the diner chooses how the order is paid. It keeps the choice while it is open and
// reports a confirmed one to its delegate just before it closes itself.
struct PaymentMethodBottomSheetView : platform::ui::View<PaymentMethodBottomSheetView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  std::shared_ptr<PaymentMethodBottomSheetViewDelegate> delegate;
  platform::ui::State<bool> isSelectCard{false};
  platform::ui::State<std::string> selectMethod{std::string()};
  platform::ui::State<CardModel> selectedCard{CardModel{}};
  platform::ui::State<std::vector<std::string>> arrPaymentMethods{std::vector<std::string>{}};
  platform::ui::State<bool> showAlert{false};

  platform::ui::AnyView body() const;
  void confirmSelection() const;
  // The card-selection sheet's confirmed card.
  void didSelectCard(const std::optional<CardModel>& card) const;
};

// Where "Change" and a card payment without a card go: the card-selection sheet, made with the sheet's own
// report. Without one (the card sheets are not installed) nothing opens.
extern std::function<platform::ui::AnyView(std::function<void(std::optional<CardModel>)> didSelectCard,
                                           CardModel selectedCard)>
    makeCardSelectionSheet;

}  // namespace yumbora
