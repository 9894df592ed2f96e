/*
 * Reads the payment service's JSON answers into the app's payment types without trusting their
 * shape. Two small readers turn a missing or wrongly typed member into an empty text or zero, and
 * the object readers decide which of those gaps make the whole object unusable. Identifiers are
 * required; the rest falls back to defaults.
 */
#include "platform/services/PaymentJson.h"

namespace platform::services {

using platform::foundation::Json;

namespace {

std::string paymentJsonText(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Accepts whole JSON numbers only: 1250 is read as 1250, while "1250" in quotes or 1250.5 gives 0.
std::int64_t paymentJsonInteger(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

}  // namespace

// A status missing from the answer arrives here as empty text and, like a name not listed, becomes
// `unknown` rather than an error.
PaymentIntentStatus paymentIntentStatusFromText(const std::string& text) {
  if (text == "requires_payment_method") return PaymentIntentStatus::requiresPaymentMethod;
  if (text == "requires_confirmation") return PaymentIntentStatus::requiresConfirmation;
  if (text == "requires_action") return PaymentIntentStatus::requiresAction;
  if (text == "processing") return PaymentIntentStatus::processing;
  if (text == "succeeded") return PaymentIntentStatus::succeeded;
  if (text == "canceled") return PaymentIntentStatus::canceled;
  return PaymentIntentStatus::unknown;
}

std::optional<PaymentMethod> paymentMethodFromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  PaymentMethod method;
  method.stripeId = paymentJsonText(json, "id");
  method.type = paymentJsonText(json, "type");
  if (method.stripeId.empty()) return std::nullopt;
  // The card part is optional: without it the method is still returned, with an unknown brand,
  // empty last digits and zero dates.
  if (auto card = json.find("card"); card != json.end() && card->is_object()) {
    method.card.brand = brandFromServiceName(paymentJsonText(*card, "brand"));
    method.card.last4 = paymentJsonText(*card, "last4");
    method.card.expMonth = paymentJsonInteger(*card, "exp_month");
    method.card.expYear = paymentJsonInteger(*card, "exp_year");
  }
  return method;
}

// Both the id and the client secret must be present, since later calls name the intent by its
// secret. A missing amount or currency does not reject it.
std::optional<PaymentIntent> paymentIntentFromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  PaymentIntent intent;
  intent.stripeId = paymentJsonText(json, "id");
  intent.clientSecret = paymentJsonText(json, "client_secret");
  if (intent.stripeId.empty() || intent.clientSecret.empty()) return std::nullopt;
  intent.amount = paymentJsonInteger(json, "amount");
  intent.currency = paymentJsonText(json, "currency");
  intent.status = paymentIntentStatusFromText(paymentJsonText(json, "status"));
  intent.paymentMethodId = paymentJsonText(json, "payment_method");
  // An absent or null next action, or a type not named below, leaves the kind at `none`.
  if (auto next = json.find("next_action"); next != json.end() && next->is_object()) {
    auto type = paymentJsonText(*next, "type");
    if (type == "bank_check") {
      intent.nextAction.kind = NextAction::Kind::bankCheck;
    } else if (type == "redirect_to_url") {
      intent.nextAction.kind = NextAction::Kind::outOfApp;
      // The address sits one level down, in a member named like the type. If it is missing, the
      // kind stays `outOfApp` with an empty `url`.
      if (auto redirect = next->find("redirect_to_url"); redirect != next->end() && redirect->is_object())
        intent.nextAction.url = paymentJsonText(*redirect, "url");
    }
  }
  return intent;
}

// `"error": null` counts as no error, because the member has to be an object. An empty error
// object does count, with empty codes and the general message below.
std::optional<PaymentError> paymentErrorFromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  auto error = json.find("error");
  if (error == json.end() || !error->is_object()) return std::nullopt;
  PaymentError read{paymentJsonText(*error, "message"), paymentJsonText(*error, "code"),
                    paymentJsonText(*error, "decline_code")};
  if (read.localizedDescription.empty()) read.localizedDescription = "The payment service refused the request.";
  return read;
}

}  // namespace platform::services
