#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AccountRecords.h"
#include "platform/foundation/WeakReference.h"
#include "platform/services/PaymentTypes.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The saved cards of the payment sheets: loads the diner's saved cards, and adds a card in two steps (the
// payment service makes a card payment method of what was typed, then the service stores the card), making
// it the default card on the device when asked. Every sheet holds its own; creating one loads the cards.
//
// Used on the main thread only; the payment client and the service answer there.
class PaymentManager : public platform::ui::ObservableObject, public std::enable_shared_from_this<PaymentManager> {
public:
  static constexpr const char* kCardDeclinedMessage = "Your card has declined, please use another card or try again";

  using CardCompletion = std::function<void(std::optional<CardModel>)>;

  PaymentManager();

  platform::ui::Published<std::vector<CardModel>> arrCards{this};
  // The card a sheet picked; the manager never changes it.
  platform::ui::Published<CardModel> selectedCard{this};
  platform::ui::Published<CardModel> selectCardMethod{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<bool> inProgress{this, false};
  // Becomes true once the service has stored a new card.
  platform::ui::Published<bool> isDismiss{this, false};

  // Reloads `arrCards`; a failed request keeps the list and shows nothing.
  void fetchCards();

  // Adds the card typed in a sheet: the number and CVC go to the payment service only. `completion` gets the
  // card the service stored, or nothing after the alert was set. With `makeDefault` the stored card becomes
  // "selected_card" and "Stripe" the payment mode.
  void createPaymentMethod(const std::string& cardNumber, const std::string& cvc, const std::string& expiry,
                           const std::string& holderName, bool makeDefault, CardCompletion completion);

  // An edit of a saved card: the typed card is added as above and, once the service stored it, `oldCard` is
  // deleted. The stored default card becomes the new card when it was `oldCard` or `makeDefault` is set; it is
  // only ever written from the card the service returned. A failed add leaves `oldCard` as it was.
  void replaceCard(const CardModel& oldCard, const std::string& cardNumber, const std::string& cvc,
                   const std::string& expiry, const std::string& holderName, bool makeDefault,
                   CardCompletion completion);

  // The second step: stores the payment method's card with the service.
  void addCard(const std::string& paymentMethodId, const std::optional<platform::services::CardDetails>& cardDetails,
               const std::string& holderName, CardCompletion completion);

private:
  void handlePaymentMethodResult(const std::optional<platform::services::PaymentMethod>& method,
                                 const std::optional<platform::services::PaymentError>& error,
                                 const std::string& holderName, bool makeDefault, CardCompletion completion);
  void finishAddCard(const std::string& message, const std::optional<CardModel>& card, CardCompletion completion);

  // Declared last: requests answered after the manager is gone are dropped.
  platform::foundation::WeakAnchor<PaymentManager> anchor_{this};
};

// The stored default card after a save: `card` and "Stripe" when `makeDefault`; nothing changes otherwise.
void storeDefaultCard(const std::optional<CardModel>& card, bool makeDefault);

}  // namespace yumbora
