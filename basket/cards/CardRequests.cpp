/*
 * Builds and sends the list, add and delete requests for saved cards, and makes the payment
 * client's card parameters from the form's texts. List and add go through one shared sender;
 * delete calls the request builder itself because it needs the JSON that the sender drops. Replies
 * are queued on the main queue, so callers can change view state in them.
 */
#include "basket/cards/CardRequests.h"

#include "basket/cards/CardFormRules.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

namespace {

std::string savedCardsURL() { return AppConstants::apiBase() + "cards/"; }

template <class T>
void sendCardRequest(const std::string& url, HTTPMethod method, const Json& parameters, CardReply<T> reply) {
  // The reply is moved from the handler into the main-queue task, which is why both lambdas are
  // mutable. The move uses up the handler's copy, so it can serve one answer.
  APIManager().requestBuilder<T>(
      parameters, std::nullopt, {}, url, method, BodyType::formURLEncoded, false,
      [reply = std::move(reply)](std::string message, std::optional<T> record, std::optional<Json>) mutable {
        DispatchQueue::main().async(
            [reply = std::move(reply), message = std::move(message), record = std::move(record)]() mutable {
              reply(std::move(message), std::move(record));
            });
      });
}

}  // namespace

Json addCardParameters(const std::string& paymentMethodId,
                       const std::optional<platform::services::CardDetails>& cardDetails, const std::string& holderName,
                       const std::string& addressZip) {
  Json parameters{{"stripe_token_id", paymentMethodId},
                  {"card_id", ""},
                  {"address_zip", addressZip},
                  {"customer_id", std::to_string(StoredValues::customerId().value_or(0))},
                  {"customer_name", holderName}};
  // Without card details the expiry and brand keys are left out, while "card_number" below is
  // still sent as empty text.
  if (cardDetails) {
    parameters["exp_month"] = cardDetails->expMonth;
    parameters["exp_year"] = cardDetails->expYear;
    parameters["card_brand"] = platform::services::brandName(cardDetails->brand);
  }
  parameters["card_type"] = "";
  parameters["card_number"] = cardDetails ? cardDetails->last4 : std::string();
  parameters["client_ip"] = "";
  parameters["service_type"] = "connect";
  return parameters;
}

// The customer id goes as a number here but as text in the add-card body; with none stored it is 0
// in both.
Json cardListParameters() {
  return Json{
      {"nopaginate", "1"}, {"customer_id", StoredValues::customerId().value_or(0)}, {"service_type", "connect"}};
}

void requestCardList(CardReply<std::vector<CardModel>> reply) {
  sendCardRequest<std::vector<CardModel>>(savedCardsURL(), HTTPMethod::GET, cardListParameters(), std::move(reply));
}

void requestAddCard(Json parameters, CardReply<CardModel> reply) {
  sendCardRequest<CardModel>(savedCardsURL(), HTTPMethod::POST, parameters, std::move(reply));
}

// Card 7 is deleted at the saved-cards address followed by "7". Success is read from the JSON
// before the hop, so only the flag and the message travel to the main queue.
void requestDeleteCard(std::int64_t cardId, std::function<void(bool, std::string)> reply) {
  APIManager().requestBuilder<CardModel>(
      Json::object(), std::nullopt, {}, savedCardsURL() + std::to_string(cardId), HTTPMethod::DELETE,
      BodyType::formURLEncoded, false,
      [reply = std::move(reply)](std::string message, std::optional<CardModel>, std::optional<Json> json) mutable {
        // An accepted answer deleted the card, whatever its body holds.
        const bool deleted = json.has_value();
        DispatchQueue::main().async(
            [reply = std::move(reply), deleted, message = std::move(message)] { reply(deleted, message); });
      });
}

platform::services::CardParams cardParamsFromForm(const std::string& cardNumber, const std::string& cvc,
                                                  const std::string& expiry) {
  // Nothing is checked or widened here: "12/27" gives month 12 and year 27, and a part that is not
  // a number gives 0.
  const auto [month, year] = expiryMonthAndYear(expiry);
  platform::services::CardParams card;
  card.number = cardNumber;
  card.expMonth = month;
  card.expYear = year;
  card.cvc = cvc;
  return card;
}

}  // namespace yumbora
