#pragma once

#include <functional>
#include <memory>
#include <string>

#include "basket/cards/PaymentManager.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The rounded field of the card forms: the text, then a clear button while it holds text, or the camera icon
// (which does nothing) while a card-number field is empty. `identifier` names the text field for automation
// ("card.number"); its clear button is "<identifier>.clear".
struct TextFieldShadow : platform::ui::View<TextFieldShadow> {
  platform::ui::State<std::string> placeholder;
  platform::ui::Binding<std::string> title;
  platform::ui::State<platform::ui::KeyboardType> keyboardType;
  platform::ui::State<bool> isCardScan;
  std::string identifier;

  TextFieldShadow(std::string placeholder, platform::ui::Binding<std::string> title,
                  platform::ui::KeyboardType keyboardType, bool isCardScan, std::string identifier = {})
      : placeholder(std::move(placeholder)),
        title(std::move(title)),
        keyboardType(keyboardType),
        isCardScan(isCardScan),
        identifier(std::move(identifier)) {}

  platform::ui::AnyView body() const;
};

// The four texts of a card form, bound to the sheet's own state.
struct CardFormBindings {
  platform::ui::Binding<std::string> cardholderName;
  platform::ui::Binding<std::string> cardNumber;
  platform::ui::Binding<std::string> cardExp;
  platform::ui::Binding<std::string> cardCvv;
};

// The field check before a save: true when holder, number, expiry and CVV (trimmed of blanks and tabs) all
// hold text; otherwise the first empty one's message goes to the manager's alert and the answer is false.
bool validateCardFields(const std::string& cardholderName, const std::string& cardNumber, const std::string& cardExp,
                        const std::string& cardCvv, PaymentManager& manager);
// The message of the first empty field, or nothing when all four hold text.
std::optional<std::string> firstMissingCardField(const std::string& cardholderName, const std::string& cardNumber,
                                                 const std::string& cardExp, const std::string& cardCvv);

// "Enter your card details" with the sheet's "Clear" control.
platform::ui::AnyView cardFormHeadingRow(platform::ui::AnyView clearControl);
// The holder and number fields and the row of the expiry and CVV fields, each with its input rule.
platform::ui::AnyView cardFormFields(const CardFormBindings& fields);
// The check box that makes the card the default payment method, and its text.
platform::ui::AnyView cardDefaultMethodRow(platform::ui::Binding<bool> isDefualtCard);
// "You can change the default payment method in the ‘Profile’ and ‘My Wallet’ section."
platform::ui::AnyView cardDefaultMethodFootnote();
// "Save & Confirm", full width.
platform::ui::AnyView cardSaveButton(std::function<void()> save, bool labelFillsHeight = false);
// The alert of the card forms, bound to the manager's `showError`.
platform::ui::AnyView withCardFormAlert(const platform::ui::AnyView& content, std::shared_ptr<PaymentManager> manager);
// White at half opacity over everything, with the tinted spinner at twice its size.
platform::ui::AnyView cardSheetProgressOverlay();

// A two-way binding to a published property of a model the binding keeps alive.
template <class Owner, class T>
platform::ui::Binding<T> cardModelBinding(std::shared_ptr<Owner> owner, platform::ui::Published<T> Owner::*member) {
  return platform::ui::Binding<T>([owner, member] { return ((*owner).*member).get(); },
                                  [owner, member](T value) { ((*owner).*member).set(std::move(value)); });
}

}  // namespace yumbora
