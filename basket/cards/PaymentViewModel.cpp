/*
 * Checks the add-card form and saves its card in two asynchronous steps: createPaymentMethod gets
 * a payment method from the payment client, then addCard has the service store it.
 * createPaymentMethod does not call validate, so that check is a separate step for the caller.
 * inProgress spans both steps, and either a payment error or finishAddCard ends the save and
 * raises the alert.
 */
#include "basket/cards/PaymentViewModel.h"

#include "basket/cards/CardFormFields.h"
#include "basket/cards/CardRequests.h"
#include "basket/cards/PaymentManager.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/services/PaymentAPIClient.h"

namespace yumbora {

namespace services = platform::services;

bool PaymentViewModel::validate() {
  auto missing = firstMissingCardField(*txtholderName, *txtcardNumber, *txtexpDate, *txtcvvNumber);
  if (!missing) return true;
  errorMessage = *missing;
  return false;
}

void PaymentViewModel::createPaymentMethod() {
  // Without this guard a second tap during a save would start another payment method and could add
  // the card twice.
  if (*inProgress) return;
  inProgress = true;
  auto keep = weak_from_this().lock();
  services::PaymentAPIClient::shared().createPaymentMethod(
      cardParamsFromForm(*txtcardNumber, *txtcvvNumber, *txtexpDate),
      [self = anchor_.ref(), keep](std::optional<services::PaymentMethod> method,
                                   std::optional<services::PaymentError> error) {
        if (self) self->handlePaymentMethodResult(method, error);
      });
}

void PaymentViewModel::handlePaymentMethodResult(const std::optional<services::PaymentMethod>& method,
                                                 const std::optional<services::PaymentError>& error) {
  if (error) {
    platform::foundation::logLine(error->localizedDescription);
    // addCard is not reached on this path, so the flag is lowered here; left up, it would make
    // createPaymentMethod refuse every later attempt.
    inProgress = false;
    errorMessage = std::string(PaymentManager::kCardDeclinedMessage);
    showError = true;
    return;
  }
  std::optional<services::CardDetails> details;
  if (method) details = method->card;
  addCard(method ? method->stripeId : std::string(), details);
}

void PaymentViewModel::addCard(const std::string& paymentMethodId,
                               const std::optional<services::CardDetails>& cardDetails) {
  inProgress = true;
  auto keep = weak_from_this().lock();
  requestAddCard(addCardParameters(paymentMethodId, cardDetails, *txtholderName, *txtpostCode),
                 [self = anchor_.ref(), keep](std::string message, std::optional<CardModel> card) {
                   if (self) self->finishAddCard(message, card);
                 });
}

void PaymentViewModel::finishAddCard(const std::string& message, const std::optional<CardModel>& card) {
  inProgress = false;
  if (card) {
    // Written from the card the service returned, so a failed add leaves the earlier chosen card
    // in place.
    StoredValues::setSelectedCard(card);
    errorMessage = std::string(kCardAddedMessage);
  } else {
    errorMessage = message;
  }
  showError = true;
}

}  // namespace yumbora
