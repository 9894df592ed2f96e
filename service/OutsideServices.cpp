/*
 * Turns the ordering service's payment and push needs into HTTP requests. Calls whose result
 * matters go through paymentAnswer and block until it returns; the others are packed with their
 * key into a Call and left to the outgoing queue, which reports nothing back.
 */
#include "service/OutsideServices.h"

#include <httplib.h>

#include "service/JsonBody.h"

namespace standin {

namespace {

// Percent-encodes the values, so an "&" inside the event address does not start a new form field.
std::string formOf(const httplib::Params& params) { return httplib::detail::params_to_query_str(params); }

}  // namespace

std::optional<Json> OutsideServices::paymentAnswer(const std::string& method, const std::string& path,
                                                   const std::string& form) {
  httplib::Client client(addresses_.payment);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(10, 0);
  client.set_write_timeout(10, 0);
  httplib::Headers headers{{"Authorization", bearer()}};
  auto result = method == "GET" ? client.Get(path, headers)
                                : client.Post(path, headers, form, "application/x-www-form-urlencoded");
  // No connection, a timeout and a status other than 200 all become nothing, as does a body that
  // is not a JSON object, so callers cannot tell a refusal from an outage.
  if (!result || result->status != 200) return std::nullopt;
  auto answer = parseJsonBody(result->body);
  if (!answer || !answer->is_object()) return std::nullopt;
  return answer;
}

bool OutsideServices::registerEvents() {
  // Without an event address this returns false and sends nothing. After a failed try registered_
  // stays false, so the next call tries again.
  if (registered_ || eventAddress_.empty()) return registered_;
  registered_ = paymentAnswer("POST", "/payments/v1/webhook_endpoints", formOf({{"url", eventAddress_}})).has_value();
  return registered_;
}

std::optional<Json> OutsideServices::makeIntent(std::int64_t customerId, std::int64_t amountPence,
                                                const std::string& paymentMethod, std::int64_t orderId,
                                                const std::string& kind) {
  // The result is not checked: an intent is still made when registration fails, and the next
  // intent brings another try.
  registerEvents();
  auto intent = paymentAnswer("POST", "/payments/v1/payment_intents",
                              formOf({{"amount", std::to_string(amountPence)},
                                      {"currency", "gbp"},
                                      {"payment_method", paymentMethod},
                                      {"metadata[customer_id]", std::to_string(customerId)},
                                      {"metadata[order_id]", std::to_string(orderId)},
                                      {"metadata[kind]", kind}}));
  // The answer must carry both strings and echo the amount asked for. A missing amount reads as
  // -1, which matches no real sum in pence, so it counts as a refusal too.
  if (!intent || !intent->contains("id") || !(*intent)["id"].is_string() || !intent->contains("client_secret") ||
      !(*intent)["client_secret"].is_string() || intent->value("amount", std::int64_t{-1}) != amountPence)
    return std::nullopt;
  return intent;
}

std::optional<Json> OutsideServices::intent(const std::string& id) {
  // Encoding the id keeps a "/" or "?" in it from changing which path is asked for.
  return paymentAnswer("GET", "/payments/v1/payment_intents/" + httplib::detail::encode_query_param(id));
}

bool OutsideServices::cancelIntentNow(const std::string& id) {
  return paymentAnswer("POST", "/payments/v1/payment_intents/" + httplib::detail::encode_query_param(id) + "/cancel")
      .has_value();
}

void OutsideServices::cancelIntent(const std::string& id) {
  // The same request as cancelIntentNow makes, but the caller does not learn whether it was taken.
  calls_.post({addresses_.payment,
               "/payments/v1/payment_intents/" + httplib::detail::encode_query_param(id) + "/cancel",
               {{"Authorization", bearer()}},
               "",
               "application/x-www-form-urlencoded"});
}

void OutsideServices::refundIntent(const std::string& id) {
  calls_.post({addresses_.payment,
               "/payments/v1/refunds",
               {{"Authorization", bearer()}},
               formOf({{"payment_intent", id}}),
               "application/x-www-form-urlencoded"});
}

std::optional<Json> OutsideServices::paymentMethod(const std::string& id) {
  return paymentAnswer("GET", "/payments/v1/payment_methods/" + httplib::detail::encode_query_param(id));
}

bool OutsideServices::claimMethod(const std::string& id, std::int64_t customerId) {
  return paymentAnswer("POST", "/payments/v1/payment_methods/" + httplib::detail::encode_query_param(id) + "/attach",
                       formOf({{"customer", std::to_string(customerId)}}))
      .has_value();
}

void OutsideServices::sendPush(const std::string& deviceToken, const Json& payload) {
  calls_.post({addresses_.push,
               "/push/v1/send",
               {{"Authorization", "Bearer " + addresses_.pushServerKey}},
               Json{{"token", deviceToken}, {"payload", payload}}.dump(),
               "application/json"});
}

}  // namespace standin
