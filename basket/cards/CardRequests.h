#pragma once

#include <functional>
#include <optional>
#include <string>

#include "models/AccountRecords.h"
#include "platform/foundation/Json.h"
#include "platform/services/PaymentTypes.h"

namespace yumbora {

// The saved-card requests the card view models send to the service API ("cards/").

// The form body that stores a new card: the payment method's id, the holder, and of the card only what the
// payment service told (brand, expiry, last four digits). Never the number or the CVC.
platform::foundation::Json addCardParameters(const std::string& paymentMethodId,
                                             const std::optional<platform::services::CardDetails>& cardDetails,
                                             const std::string& holderName, const std::string& addressZip);

// The query of the saved-card list.
platform::foundation::Json cardListParameters();

// The three results of a request, on the main queue.
template <class T>
using CardReply = std::function<void(std::string message, std::optional<T> record)>;

void requestCardList(CardReply<std::vector<CardModel>> reply);
void requestAddCard(platform::foundation::Json parameters, CardReply<CardModel> reply);
// Deletes one saved card; `reply` gets whether the service deleted it, and its message when it did not.
void requestDeleteCard(std::int64_t cardId, std::function<void(bool deleted, std::string message)> reply);

// The card parameters for the payment client from what the diner typed: the number unchanged, the expiry
// split at "/", the CVC unchanged.
platform::services::CardParams cardParamsFromForm(const std::string& cardNumber, const std::string& cvc,
                                                  const std::string& expiry);

}  // namespace yumbora
