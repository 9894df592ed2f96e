#include "service/PaymentEndpoints.h"

#include <httplib.h>

#include <chrono>
#include <mutex>

#include "config/BuildConfig.h"
#include "service/FormBody.h"
#include "service/OrderLedger.h"
#include "service/PaymentLedger.h"

namespace standin {

namespace ledger = payment_ledger;

namespace {

struct PaymentCall {
  Params params;
  std::vector<std::string> pathValues;
  std::string baseUrl;
};

using PaymentHandlerFn = std::function<std::pair<int, Json>(PaymentCall&)>;

bool allDecimalDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool passesCardChecksum(const std::string& number) {
  int sum = 0;
  bool twice = false;
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    int value = *digit - '0';
    if (twice) value = value * 2 > 9 ? value * 2 - 9 : value * 2;
    sum += value;
    twice = !twice;
  }
  return sum % 10 == 0;
}

std::optional<std::int64_t> smallNumber(const Params& params, const std::string& name) {
  auto found = params.find(name);
  if (found == params.end() || !allDecimalDigits(found->second) || found->second.size() > 4) return std::nullopt;
  return std::stoll(found->second);
}

std::string paymentParam(const Params& params, const std::string& name) {
  auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

std::pair<int, Json> refusal(int status, const std::string& message, const std::string& code,
                             const std::string& declineCode = "") {
  return {status, ledger::paymentError(message, code, declineCode)};
}

std::pair<int, Json> createMethod(ServiceContext& context, PaymentCall& call) {
  auto type = paymentParam(call.params, "type");
  if (type == "wallet") {
    if (paymentParam(call.params, "wallet[token]").empty())
      return refusal(400, "A wallet payment method needs its token.", "parameter_missing");
    auto id = ledger::addWalletMethod(context.store);
    return {200, ledger::publicMethod(*ledger::method(context.store, id))};
  }
  if (type != "card") return refusal(400, "Unknown payment method type.", "parameter_invalid");
  auto number = paymentParam(call.params, "card[number]");
  if (!allDecimalDigits(number) || number.size() < 12 || number.size() > 19 || !passesCardChecksum(number))
    return refusal(402, "Your card number is incorrect.", "incorrect_number");
  auto month = smallNumber(call.params, "card[exp_month]");
  if (!month || *month < 1 || *month > 12)
    return refusal(402, "Your card's expiration month is invalid.", "invalid_expiry_month");
  auto year = smallNumber(call.params, "card[exp_year]");
  auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::system_clock::time_point(std::chrono::seconds(context.clock()))));
  int thisYear = static_cast<int>(today.year());
  int thisMonth = static_cast<int>(static_cast<unsigned>(today.month()));
  if (year && *year < 100) *year += 2000;
  if (!year || *year < thisYear || (*year == thisYear && *month < thisMonth) || *year > thisYear + 50)
    return refusal(402, "Your card's expiration year is invalid.", "invalid_expiry_year");
  auto cvc = paymentParam(call.params, "card[cvc]");
  if (!allDecimalDigits(cvc) || cvc.size() < 3 || cvc.size() > 4)
    return refusal(402, "Your card's security code is invalid.", "invalid_cvc");
  auto id = ledger::addCardMethod(context.store, number, *month, *year);
  return {200, ledger::publicMethod(*ledger::method(context.store, id))};
}

// The intent named by the path, checked against the client secret the call carries.
std::optional<Json> namedIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = ledger::intentBySecret(context.store, paymentParam(call.params, "client_secret"));
  if (!intent || call.pathValues.empty() || intent->value("stripe_id", "") != call.pathValues[0]) return std::nullopt;
  return intent;
}

// Pays the intent, or (its order paid already, given up or owing another amount) cancels it and gives
// the refusal.
std::optional<std::pair<int, Json>> succeed(ServiceContext& context, Json& intent) {
  if (auto refused = order_ledger::refusedSettlement(context.store, intent)) {
    intent["status"] = "canceled";
    intent.erase("check");
    ledger::saveIntent(context.store, intent);
    return refusal(400, *refused, "payment_intent_unexpected_state");
  }
  intent["status"] = "succeeded";
  intent.erase("check");
  ledger::saveIntent(context.store, intent);
  order_ledger::settleOrderPaid(context.store, intent);
  return std::nullopt;
}

// The diner a payment method belongs to: the one it was made for, or the one who saved it as a card.
std::int64_t ownerOfMethod(ServiceContext& context, const Json& method) {
  if (auto owner = method.value("customer_id", std::int64_t{0})) return owner;
  auto token = method.value("stripe_id", "");
  for (const auto& card : context.store.recordsWith("card", Store::Lookup::StripeTokenId, token))
    return card.value("customer_id", std::int64_t{0});
  return 0;
}

std::pair<int, Json> confirmIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = namedIntent(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  auto status = intent->value("status", "");
  if (status == "succeeded" || status == "canceled")
    return refusal(400, "This payment intent can no longer be confirmed.", "payment_intent_unexpected_state");
  if (auto chosen = paymentParam(call.params, "payment_method"); !chosen.empty()) (*intent)["payment_method"] = chosen;
  (*intent)["return_url"] = paymentParam(call.params, "return_url");
  auto method = ledger::method(context.store, intent->value("payment_method", ""));
  // A method pays only for the diner it belongs to; one nobody holds yet becomes the intent's diner's.
  if (auto diner = intent->value("customer_id", std::int64_t{0}); method && diner != 0) {
    auto owner = ownerOfMethod(context, *method);
    if (owner != 0 && owner != diner) return refusal(404, "No such payment method.", "resource_missing");
    if (method && owner == 0) {
      (*method)["customer_id"] = diner;
      context.store.putRecord("payment_method", method->at("id").get<std::int64_t>(), std::nullopt, *method);
    }
  }
  if (!method) {
    (*intent)["status"] = "requires_payment_method";
    ledger::saveIntent(context.store, *intent);
    return refusal(400, "The payment intent has no payment method.", "payment_intent_unexpected_state");
  }
  auto behaviour = method->value("behaviour", "pays");
  if (behaviour == "declined" || behaviour == "insufficient_funds") {
    (*intent)["status"] = "requires_payment_method";
    ledger::saveIntent(context.store, *intent);
    return behaviour == "declined"
               ? refusal(402, "Your card was declined.", "card_declined", "generic_decline")
               : refusal(402, "Your card has insufficient funds.", "card_declined", "insufficient_funds");
  }
  if (behaviour == "bank_check" || behaviour == "out_of_app") {
    (*intent)["status"] = "requires_action";
    (*intent)["check"] = behaviour;
    ledger::saveIntent(context.store, *intent);
  } else if (auto refused = succeed(context, *intent)) {
    return *refused;
  }
  return {200, ledger::publicIntent(*intent, call.baseUrl)};
}

std::pair<int, Json> answerCheck(ServiceContext& context, PaymentCall& call) {
  auto intent = namedIntent(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  if (intent->value("status", "") != "requires_action")
    return refusal(400, "This payment intent waits for no check.", "payment_intent_unexpected_state");
  auto answer = paymentParam(call.params, "answer");
  if (answer == "approve") {
    if (auto refused = succeed(context, *intent)) return *refused;
  } else if (answer == "refuse") {
    (*intent)["status"] = "requires_payment_method";
    intent->erase("check");
    ledger::saveIntent(context.store, *intent);
  } else {
    return refusal(400, "The answer is \"approve\" or \"refuse\".", "parameter_invalid");
  }
  return {200, ledger::publicIntent(*intent, call.baseUrl)};
}

std::pair<int, Json> showIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = namedIntent(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  return {200, ledger::publicIntent(*intent, call.baseUrl)};
}

bool carriesPublishableKey(const httplib::Request& request) {
  auto expected = "Bearer " + std::string(yumbora::config::paymentPublishableKey());
  return request.has_header("Authorization") && request.get_header_value("Authorization") == expected;
}

}  // namespace

void installPaymentEndpoints(httplib::Server& server, ServiceContext& context, DataLock& dataLock) {
  auto route = [&server, &dataLock, &context](const char* method, const char* pattern, bool needsKey,
                                              PaymentHandlerFn handler) {
    auto serve = [&dataLock, &context, needsKey, handler](const httplib::Request& request,
                                                          httplib::Response& response) {
      auto write = [&response](int status, const Json& body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
      };
      if (needsKey && !carriesPublishableKey(request))
        return write(401, ledger::paymentError("Invalid API Key provided.", "invalid_api_key"));
      PaymentCall call;
      for (const auto& [name, value] : request.params) call.params[name] = value;
      if (request.method != "GET" && !request.body.empty()) {
        auto form = parseFormBody(request.body);
        if (!form) return write(400, ledger::paymentError("The request body could not be read.", "parameter_invalid"));
        for (auto& [name, value] : *form) call.params[name] = value;
      }
      for (std::size_t i = 1; i < request.matches.size(); ++i) call.pathValues.push_back(request.matches[i]);
      call.baseUrl = "http://" + request.local_addr + ":" + std::to_string(request.local_port);
      try {
        std::unique_lock lock(dataLock);
        Store::Transaction transaction(context.store);
        auto [status, body] = handler(call);
        transaction.commit();
        lock.unlock();
        write(status, body);
      } catch (const std::exception&) {
        write(500, ledger::paymentError("Something went wrong.", "api_error"));
      }
    };
    if (std::string(method) == "GET")
      server.Get(pattern, serve);
    else
      server.Post(pattern, serve);
  };
  route("POST", "/payments/v1/payment_methods", true,
        [&context](PaymentCall& call) { return createMethod(context, call); });
  route("GET", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+))", true,
        [&context](PaymentCall& call) { return showIntent(context, call); });
  route("POST", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+)/confirm)", true,
        [&context](PaymentCall& call) { return confirmIntent(context, call); });
  route("POST", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+)/bank_check)", true,
        [&context](PaymentCall& call) { return answerCheck(context, call); });
  if (context.testMode) {
    // An intent as the ordering service would make it, for tests of the payment client alone.
    route("POST", "/test-mode/payments/intent", false, [&context](PaymentCall& call) -> std::pair<int, Json> {
      auto amount = smallNumber(call.params, "amount");
      if (!amount) return refusal(400, "An intent needs an \"amount\" in pence.", "parameter_invalid");
      auto intent =
          ledger::addIntent(context.store, 0, *amount, paymentParam(call.params, "payment_method"), 0, "card");
      return {200, ledger::publicIntent(intent, call.baseUrl)};
    });
  }
  // The bank's own page: reached by the diner's browser, without the app's key.
  route("GET", R"(/payments/v1/bank_page/([A-Za-z0-9_]+))", false,
        [&context](PaymentCall& call) { return answerCheck(context, call); });
}

}  // namespace standin
