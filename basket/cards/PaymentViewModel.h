#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AccountRecords.h"
#include "platform/foundation/WeakReference.h"
#include "platform/services/PaymentTypes.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The add-card screen's form: its five texts, the check that the required ones are filled, and the save (a
// card payment method made by the payment service, then the card stored with the service and kept as the
// chosen card). Every outcome is told through one alert, success included.
//
// Used on the main thread only.
class PaymentViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<PaymentViewModel> {
public:
  static constexpr const char* kCardAddedMessage = "Successfully added card";

  platform::ui::Published<std::string> txtcardNumber{this};
  platform::ui::Published<std::string> txtholderName{this};
  platform::ui::Published<std::string> txtexpDate{this};
  platform::ui::Published<std::string> txtcvvNumber{this};
  platform::ui::Published<std::string> txtpostCode{this};
  platform::ui::Published<std::vector<CardModel>> arrCards{this};
  platform::ui::Published<CardModel> selectedCard{this};
  // From the start of a save until its outcome is known.
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};

  // True when holder, number, expiry and CVV hold text; otherwise the first missing one's message is written to
  // `errorMessage` (the caller shows it).
  bool validate();
  // Saves the typed card; does nothing while a save is under way.
  void createPaymentMethod();
  void addCard(const std::string& paymentMethodId, const std::optional<platform::services::CardDetails>& cardDetails);

private:
  void handlePaymentMethodResult(const std::optional<platform::services::PaymentMethod>& method,
                                 const std::optional<platform::services::PaymentError>& error);
  void finishAddCard(const std::string& message, const std::optional<CardModel>& card);

  platform::foundation::WeakAnchor<PaymentViewModel> anchor_{this};
};

}  // namespace yumbora
