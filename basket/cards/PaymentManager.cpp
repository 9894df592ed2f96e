/*
 * Turns a typed card into a stored one through a chain of asynchronous steps: createPaymentMethod
 * asks the payment client for a payment method, handlePaymentMethodResult goes on to addCard, and
 * finishAddCard sets the published flags and runs the completion. replaceCard wraps that chain and
 * deletes the old card at its end. Completions are nested, so the stored default card is written
 * before the caller hears of the result. Callbacks reach the manager through a weak reference, and
 * those of the two adding steps also hold a shared pointer to it, if one exists.
 */
#include "basket/cards/PaymentManager.h"

#include "basket/cards/CardRequests.h"
#include "network/StoredValues.h"
#include "platform/foundation/Log.h"
#include "platform/services/PaymentAPIClient.h"

namespace yumbora {

namespace services = platform::services;
using platform::foundation::logLine;

void storeDefaultCard(const std::optional<CardModel>& card, bool makeDefault) {
  // A failed add arrives here as an absent card, so it leaves the stored card and payment mode as
  // they were.
  if (!makeDefault || !card) return;
  StoredValues::setSelectedCard(card);
  StoredValues::setSelectedPaymentMode(std::string("Stripe"));
}

// No shared pointer owns the object yet while its constructor runs, so fetchCards relies on the
// anchor alone and takes no shared pointer to the manager.
PaymentManager::PaymentManager() { fetchCards(); }

void PaymentManager::fetchCards() {
  inProgress = true;
  requestCardList([self = anchor_.ref()](std::string, std::optional<std::vector<CardModel>> cards) {
    if (!self) return;
    self->inProgress = false;
    // An absent list means the request failed and keeps the old cards; a list that is present but
    // empty does replace them.
    if (cards) self->arrCards = std::move(*cards);
  });
}

void PaymentManager::createPaymentMethod(const std::string& cardNumber, const std::string& cvc,
                                         const std::string& expiry, const std::string& holderName, bool makeDefault,
                                         CardCompletion completion) {
  // Held by the callback so that a shared manager lives until the answer comes. lock() gives null
  // when no shared pointer owns it, where shared_from_this() would throw.
  auto keep = weak_from_this().lock();
  services::PaymentAPIClient::shared().createPaymentMethod(
      cardParamsFromForm(cardNumber, cvc, expiry),
      [self = anchor_.ref(), keep, holderName, makeDefault, completion = std::move(completion)](
          std::optional<services::PaymentMethod> method, std::optional<services::PaymentError> error) mutable {
        if (!self) return;
        self->handlePaymentMethodResult(method, error, holderName, makeDefault, std::move(completion));
      });
}

void PaymentManager::handlePaymentMethodResult(const std::optional<services::PaymentMethod>& method,
                                               const std::optional<services::PaymentError>& error,
                                               const std::string& holderName, bool makeDefault,
                                               CardCompletion completion) {
  if (error) {
    // The diner reads one text whatever went wrong; why is for the console.
    logLine(error->localizedDescription);
    errorMessage = std::string(kCardDeclinedMessage);
    showError = true;
    // The chain ends here without reaching finishAddCard, so the completion has to be run at this
    // point or the caller would never hear of the failure.
    if (completion) completion(std::nullopt);
    return;
  }
  std::optional<services::CardDetails> details;
  if (method) details = method->card;
  addCard(method ? method->stripeId : std::string(), details, holderName,
          [makeDefault, completion = std::move(completion)](std::optional<CardModel> card) {
            storeDefaultCard(card, makeDefault);
            if (completion) completion(std::move(card));
          });
}

void PaymentManager::addCard(const std::string& paymentMethodId,
                             const std::optional<services::CardDetails>& cardDetails, const std::string& holderName,
                             CardCompletion completion) {
  inProgress = true;
  auto keep = weak_from_this().lock();
  requestAddCard(addCardParameters(paymentMethodId, cardDetails, holderName, ""),
                 [self = anchor_.ref(), keep, completion = std::move(completion)](
                     std::string message, std::optional<CardModel> card) mutable {
                   if (!self) return;
                   self->finishAddCard(message, card, std::move(completion));
                 });
}

void PaymentManager::finishAddCard(const std::string& message, const std::optional<CardModel>& card,
                                   CardCompletion completion) {
  // Lowered before the completion runs, because replaceCard's completion may raise it again for
  // the delete.
  inProgress = false;
  if (card) {
    isDismiss = true;
  } else {
    errorMessage = message;
    showError = true;
  }
  if (completion) completion(card);
}

void PaymentManager::replaceCard(const CardModel& oldCard, const std::string& cardNumber, const std::string& cvc,
                                 const std::string& expiry, const std::string& holderName, bool makeDefault,
                                 CardCompletion completion) {
  const auto stored = StoredValues::selectedCard();
  // Compared before the add starts, against the card that is the default at that moment. Id 0
  // stands for no card, so two empty cards do not count as a match.
  const bool wasDefault = stored && oldCard.id != 0 && stored->id == oldCard.id;
  auto keep = weak_from_this().lock();
  createPaymentMethod(cardNumber, cvc, expiry, holderName, makeDefault,
                      [self = anchor_.ref(), keep, oldCard, wasDefault, makeDefault,
                       completion = std::move(completion)](std::optional<CardModel> card) mutable {
                        // The default card keeps being the default in its new form.
                        if (card && wasDefault && !makeDefault) StoredValues::setSelectedCard(card);
                        // The delete needs a stored new card and a different, real old id. With
                        // old id 7 and new id 9, card 7 is deleted; if the service answers with id
                        // 7 again, deleting it would remove the card just saved.
                        if (!card || oldCard.id == 0 || card->id == oldCard.id) {
                          if (completion) completion(std::move(card));
                          return;
                        }
                        if (self) self->inProgress = true;
                        // This callback takes the weak reference but no shared pointer, so the
                        // manager may be gone when the delete is answered. The completion runs
                        // even then; just the progress flag is skipped.
                        requestDeleteCard(oldCard.id, [self, card, completion = std::move(completion)](
                                                          bool deleted, std::string message) mutable {
                          if (self) self->inProgress = false;
                          // The new card is saved either way; a card the service kept is only worth a line in the
                          // console.
                          if (!deleted) logLine("The replaced card was not deleted: " + message);
                          if (completion) completion(std::move(card));
                        });
                      });
}

}  // namespace yumbora
