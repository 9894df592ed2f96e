/*
 * Acts as the payment service over HTTP: payment methods, intents, bank checks, refunds and event
 * addresses. installPaymentEndpoints ties paths to handlers through one wrapper, which checks the
 * key, gathers the parameters into a PaymentCall and runs the handler under the data lock in a
 * store transaction. confirmIntent either pays an intent at once through succeed or parks it until
 * answerCheck gets an answer. Intents made by makeOutsideIntent are settled by the service that
 * asked for them, so succeed lists them in the call and tellSucceeded sends the news after the
 * commit, with the lock released.
 */
#include "service/PaymentEndpoints.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <shared_mutex>

#include "config/BuildConfig.h"
#include "service/FormBody.h"
#include "service/OrderLedger.h"
#include "service/OutgoingCalls.h"
#include "service/PaymentLedger.h"

namespace standin {

namespace ledger = payment_ledger;

namespace {

// What a handler sees of one request, built afresh by the wrapper in installPaymentEndpoints.
// Handlers read from it and, through succeed, add to `succeeded`.
struct PaymentCall {
  Params params;
  // The groups the route's pattern captured, without the whole match, so the id in a path is at
  // index 0.
  std::vector<std::string> pathValues;
  std::string baseUrl;
  bool bySecretKey = false;  // an ordering service's call, not the app's
  // Intents an ordering service made that this call paid: told to the event addresses once it is written.
  std::vector<std::string> succeeded;
};

// Who may make a call: the app (the publishable key), an ordering service (the secret key), either, or
// anyone (the bank's page a browser opens).
enum class PaymentKey { Publishable, Secret, Either, None };

using PaymentHandlerFn = std::function<std::pair<int, Json>(PaymentCall&)>;

// Refuses empty text, signs and spaces. Callers pair it with a length limit before std::stoll,
// which then can neither fail to parse nor overflow.
bool allDecimalDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The Luhn check: from the right, every second digit is doubled, less 9 when that exceeds 9, and
// the sum must end in 0. For "59" that is 9, then 5 * 2 - 9 = 1, together 10, which passes. The
// text must hold digits only, since each character is turned into a number by subtracting '0'.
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

// Accepts one to four digits, so 0 to 9999: "0012" gives 12, while "12345", "-1" and a missing
// parameter give nothing.
std::optional<std::int64_t> smallNumber(const Params& params, const std::string& name) {
  auto found = params.find(name);
  if (found == params.end() || !allDecimalDigits(found->second) || found->second.size() > 4) return std::nullopt;
  return std::stoll(found->second);
}

// A missing parameter and an empty one look the same to callers.
std::string paymentParam(const Params& params, const std::string& name) {
  auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

std::pair<int, Json> refusal(int status, const std::string& message, const std::string& code,
                             const std::string& declineCode = "") {
  return {status, ledger::paymentError(message, code, declineCode)};
}

// Checks run in a fixed order (type, number, month, year, security code) and the first failure is
// the answer. Nothing is stored until they have passed.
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
  // The digit test comes first because passesCardChecksum relies on it.
  if (!allDecimalDigits(number) || number.size() < 12 || number.size() > 19 || !passesCardChecksum(number))
    return refusal(402, "Your card number is incorrect.", "incorrect_number");
  auto month = smallNumber(call.params, "card[exp_month]");
  if (!month || *month < 1 || *month > 12)
    return refusal(402, "Your card's expiration month is invalid.", "invalid_expiry_month");
  auto year = smallNumber(call.params, "card[exp_year]");
  // Turns the service clock's seconds since 1970 into a calendar date in UTC, so expiry follows
  // context.clock() and not the machine's own time.
  auto today = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::system_clock::time_point(std::chrono::seconds(context.clock()))));
  int thisYear = static_cast<int>(today.year());
  int thisMonth = static_cast<int>(static_cast<unsigned>(today.month()));
  // A two-digit year belongs to this century: "27" becomes 2027.
  if (year && *year < 100) *year += 2000;
  // A card is good through its expiry month: in June 2025, 6/2025 passes and 5/2025 is refused.
  // The furthest year taken is 50 ahead, 2075 in that case. The test for a missing year stands
  // first, so the later ones may read it.
  if (!year || *year < thisYear || (*year == thisYear && *month < thisMonth) || *year > thisYear + 50)
    return refusal(402, "Your card's expiration year is invalid.", "invalid_expiry_year");
  auto cvc = paymentParam(call.params, "card[cvc]");
  if (!allDecimalDigits(cvc) || cvc.size() < 3 || cvc.size() > 4)
    return refusal(402, "Your card's security code is invalid.", "invalid_cvc");
  // The security code has only been checked for its form; it is not handed to the ledger.
  auto id = ledger::addCardMethod(context.store, number, *month, *year);
  return {200, ledger::publicMethod(*ledger::method(context.store, id))};
}

// The intent named by the path, checked against the client secret the call carries.
std::optional<Json> namedIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = ledger::intentBySecret(context.store, paymentParam(call.params, "client_secret"));
  // Finding the intent by its secret is not enough: the id in the path must belong to the same
  // intent. A wrong secret, a wrong id and a mismatch all end as nothing, so callers give one and
  // the same 404.
  if (!intent || call.pathValues.empty() || intent->value("stripe_id", "") != call.pathValues[0]) return std::nullopt;
  return intent;
}

// Pays the intent, or (its order paid already, given up or owing another amount) cancels it and gives
// the refusal. An intent an ordering service made is that service's to settle: it is told.
std::optional<std::pair<int, Json>> succeed(ServiceContext& context, PaymentCall& call, Json& intent) {
  // The order lives with the other service, so the local order ledger is neither asked nor settled
  // here. The id goes on the call's list, which the wrapper passes to tellSucceeded once the
  // transaction is committed.
  if (intent.value("outside", false)) {
    intent["status"] = "succeeded";
    intent.erase("check");
    ledger::saveIntent(context.store, intent);
    call.succeeded.push_back(intent.value("stripe_id", ""));
    return std::nullopt;
  }
  // Asked before the status changes. A refusal is returned, not thrown, so the wrapper still
  // commits the "canceled" status, and confirmIntent will turn down later tries on this intent.
  if (auto refused = order_ledger::refusedSettlement(context.store, intent)) {
    intent["status"] = "canceled";
    intent.erase("check");
    ledger::saveIntent(context.store, intent);
    return refusal(400, *refused, "payment_intent_unexpected_state");
  }
  intent["status"] = "succeeded";
  intent.erase("check");
  ledger::saveIntent(context.store, intent);
  // Runs in the same transaction as the save above, so the paid intent and the settled order are
  // written together or not at all.
  order_ledger::settleOrderPaid(context.store, intent);
  return std::nullopt;
}

// The diner a payment method belongs to: the one it was made for, or the one who saved it as a card.
std::int64_t ownerOfMethod(ServiceContext& context, const Json& method) {
  // 0 stands for no owner. The method's own customer wins; only without one is a saved card with
  // the same token looked up.
  if (auto owner = method.value("customer_id", std::int64_t{0})) return owner;
  auto token = method.value("stripe_id", "");
  auto card = context.store.recordWith("card", Store::Lookup::StripeTokenId, token);
  return card ? card->value("customer_id", std::int64_t{0}) : 0;
}

// Tries to pay an intent with a method. It ends paid, waiting for a check, or back at
// "requires_payment_method", from where it can be confirmed again with another method. The changes
// are made on a copy and count only once saveIntent is called.
std::pair<int, Json> confirmIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = namedIntent(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  auto status = intent->value("status", "");
  if (status == "succeeded" || status == "canceled")
    return refusal(400, "This payment intent can no longer be confirmed.", "payment_intent_unexpected_state");
  // A method named in the call replaces the one the intent was made with; without one, the earlier
  // choice stands.
  if (auto chosen = paymentParam(call.params, "payment_method"); !chosen.empty()) (*intent)["payment_method"] = chosen;
  (*intent)["return_url"] = paymentParam(call.params, "return_url");
  auto method = ledger::method(context.store, intent->value("payment_method", ""));
  // A method pays only for the diner it belongs to; one nobody holds yet becomes the intent's diner's.
  if (auto diner = intent->value("customer_id", std::int64_t{0}); method && diner != 0) {
    auto owner = ownerOfMethod(context, *method);
    // The same answer as for a method that does not exist, so the caller does not learn that
    // another diner holds it. Returning before any save also keeps the foreign method out of the
    // stored intent.
    if (owner != 0 && owner != diner) return refusal(404, "No such payment method.", "resource_missing");
    if (method && owner == 0) {
      (*method)["customer_id"] = diner;
      // The claim is kept even when the payment is declined further down, because a returned
      // refusal is committed as well.
      context.store.putRecord("payment_method", method->at("id").get<std::int64_t>(), std::nullopt, *method);
    }
  }
  if (!method) {
    (*intent)["status"] = "requires_payment_method";
    ledger::saveIntent(context.store, *intent);
    return refusal(400, "The payment intent has no payment method.", "payment_intent_unexpected_state");
  }
  // A method without a "behaviour" pays, and so does one whose value is not named in the branches
  // below.
  auto behaviour = method->value("behaviour", "pays");
  if (behaviour == "declined" || behaviour == "insufficient_funds") {
    (*intent)["status"] = "requires_payment_method";
    ledger::saveIntent(context.store, *intent);
    return behaviour == "declined"
               ? refusal(402, "Your card was declined.", "card_declined", "generic_decline")
               : refusal(402, "Your card has insufficient funds.", "card_declined", "insufficient_funds");
  }
  // No payment is taken yet. The intent keeps which check it waits for, and answerCheck later pays
  // it or sends it back.
  if (behaviour == "bank_check" || behaviour == "out_of_app") {
    (*intent)["status"] = "requires_action";
    (*intent)["check"] = behaviour;
    ledger::saveIntent(context.store, *intent);
  } else if (auto refused = succeed(context, call, *intent)) {
    // On this path succeed has already saved the intent, either paid or canceled, so there is no
    // save here.
    return *refused;
  }
  return {200, ledger::publicIntent(*intent, call.baseUrl)};
}

// Serves both the app's bank_check call and the bank page. Either way namedIntent asks for the
// client secret, which is what guards the page that needs no key.
std::pair<int, Json> answerCheck(ServiceContext& context, PaymentCall& call) {
  auto intent = namedIntent(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  // Also stops a repeated answer: after the first "approve" the status is "succeeded", so a second
  // one gets this refusal and the order is not settled twice.
  if (intent->value("status", "") != "requires_action")
    return refusal(400, "This payment intent waits for no check.", "payment_intent_unexpected_state");
  auto answer = paymentParam(call.params, "answer");
  if (answer == "approve") {
    if (auto refused = succeed(context, call, *intent)) return *refused;
  } else if (answer == "refuse") {
    (*intent)["status"] = "requires_payment_method";
    // With the check gone and the status back at "requires_payment_method", the diner can confirm
    // again.
    intent->erase("check");
    ledger::saveIntent(context.store, *intent);
  } else {
    // The intent is left as it was, still waiting for an answer.
    return refusal(400, "The answer is \"approve\" or \"refuse\".", "parameter_invalid");
  }
  return {200, ledger::publicIntent(*intent, call.baseUrl)};
}

// The intent named by the path; an ordering service needs no client secret for it.
std::optional<Json> intentOfCall(ServiceContext& context, PaymentCall& call) {
  // Callers without the secret key must prove themselves with the client secret; with the key, the
  // id in the path is enough.
  if (!call.bySecretKey) return namedIntent(context, call);
  return context.store.recordWith("payment_intent", Store::Lookup::StripeId, call.pathValues.at(0));
}

Json intentWithMetadata(const Json& intent, const PaymentCall& call) {
  auto answer = ledger::publicIntent(intent, call.baseUrl);
  // The metadata goes only to callers with the secret key; the app's view of the same intent
  // leaves it out.
  if (call.bySecretKey && intent.contains("metadata")) answer["metadata"] = intent["metadata"];
  return answer;
}

std::pair<int, Json> showIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = intentOfCall(context, call);
  if (!intent) return refusal(404, "No such payment intent.", "resource_missing");
  return {200, intentWithMetadata(*intent, call)};
}

// An intent for an ordering service's customer: "amount" in pence, "payment_method" (or none yet) and the
// "metadata[...]" it names its customer, order and kind of payment by.
std::pair<int, Json> makeOutsideIntent(ServiceContext& context, PaymentCall& call) {
  auto amount = paymentParam(call.params, "amount");
  // Seven digits allow up to 9999999 pence, or 99999.99 pounds. The length is tested before
  // std::stoll runs, and "000" is refused as zero.
  if (!allDecimalDigits(amount) || amount.size() > 7 || std::stoll(amount) == 0)
    return refusal(400, "An intent needs an \"amount\" in pence.", "parameter_invalid");
  if (auto currency = paymentParam(call.params, "currency"); currency != "gbp")
    return refusal(400, "The currency is \"gbp\".", "parameter_invalid");
  auto customer = paymentParam(call.params, "metadata[customer_id]");
  auto order = paymentParam(call.params, "metadata[order_id]");
  auto kind = paymentParam(call.params, "metadata[kind]");
  // Fifteen digits fit a 64-bit integer with room to spare, so the conversions below cannot
  // overflow.
  if (!allDecimalDigits(customer) || customer.size() > 15 || !allDecimalDigits(order) || order.size() > 15 ||
      (kind != "card" && kind != "wallet_pay"))
    return refusal(400, "The intent's metadata names its customer, order and kind.", "parameter_invalid");
  auto customerId = std::stoll(customer);
  // The order id is not passed on here; it is kept only in the metadata, as the text the caller
  // sent.
  auto intent = ledger::addIntent(context.store, customerId, std::stoll(amount),
                                  paymentParam(call.params, "payment_method"), 0, kind);
  // This flag makes succeed leave the order to the other service, and it is what
  // cancelOutsideIntent and refundOutsideIntent require.
  intent["outside"] = true;
  intent["metadata"] = Json{{"customer_id", customer}, {"order_id", order}, {"kind", kind}};
  ledger::saveIntent(context.store, intent);
  return {200, intentWithMetadata(intent, call)};
}

std::pair<int, Json> cancelOutsideIntent(ServiceContext& context, PaymentCall& call) {
  auto intent = intentOfCall(context, call);
  // An intent without the "outside" flag is answered as unknown, even to a caller with the secret
  // key.
  if (!intent || !intent->value("outside", false)) return refusal(404, "No such payment intent.", "resource_missing");
  // Only a paid intent is refused. One that is canceled already gets the same 200 again, so a
  // cancel repeated from a queue of outgoing calls does no harm.
  if (intent->value("status", "") == "succeeded")
    return refusal(400, "A succeeded payment intent cannot be canceled.", "payment_intent_unexpected_state");
  (*intent)["status"] = "canceled";
  intent->erase("check");
  ledger::saveIntent(context.store, *intent);
  return {200, intentWithMetadata(*intent, call)};
}

// A refund of the whole of a payment one of this service's intents took, once.
std::pair<int, Json> refundOutsideIntent(ServiceContext& context, PaymentCall& call) {
  auto id = paymentParam(call.params, "payment_intent");
  // An empty id is not looked up at all and falls through to the 404.
  auto intent = id.empty() ? std::nullopt : context.store.recordWith("payment_intent", Store::Lookup::StripeId, id);
  if (!intent || !intent->value("outside", false)) return refusal(404, "No such payment intent.", "resource_missing");
  if (intent->value("status", "") != "succeeded")
    return refusal(400, "This payment intent took no payment.", "payment_intent_unexpected_state");
  // The presence of the field is the mark, not its value, so a second refund is refused whatever
  // the amount was.
  if (intent->contains("amount_refunded"))
    return refusal(400, "This payment was refunded already.", "charge_already_refunded");
  const auto amount = intent->value("amount", std::int64_t{0});
  (*intent)["amount_refunded"] = amount;
  ledger::saveIntent(context.store, *intent);
  // The refund has no record of its own: its id is derived from the intent's, so intent 12 gives
  // "re_12". One id per intent is enough because an intent is refunded once.
  return {200, Json{{"id", "re_" + std::to_string(intent->value("id", std::int64_t{0}))},
                    {"object", "refund"},
                    {"amount", amount},
                    {"currency", intent->value("currency", "gbp")},
                    {"payment_intent", id},
                    {"status", "succeeded"}}};
}

Json methodWithCustomer(const Json& method) {
  auto answer = ledger::publicMethod(method);
  auto owner = method.value("customer_id", std::int64_t{0});
  // An owner of 42 is shown as the text "42", and no owner as null instead of 0.
  answer["customer"] = owner ? Json(std::to_string(owner)) : Json();
  return answer;
}

std::pair<int, Json> showMethod(ServiceContext& context, PaymentCall& call) {
  auto method = ledger::method(context.store, call.pathValues.at(0));
  if (!method) return refusal(404, "No such payment method.", "resource_missing");
  return {200, methodWithCustomer(*method)};
}

// Claims a method for an ordering service's customer; one another customer holds stays theirs.
std::pair<int, Json> attachMethod(ServiceContext& context, PaymentCall& call) {
  auto method = ledger::method(context.store, call.pathValues.at(0));
  if (!method) return refusal(404, "No such payment method.", "resource_missing");
  auto customer = paymentParam(call.params, "customer");
  if (!allDecimalDigits(customer) || customer.size() > 15)
    return refusal(400, "A method is attached to a \"customer\".", "parameter_invalid");
  auto customerId = std::stoll(customer);
  auto owner = method->value("customer_id", std::int64_t{0});
  // Attaching again for the customer who already holds the method passes and writes the same
  // owner, so a repeated call succeeds.
  if (owner != 0 && owner != customerId)
    return refusal(400, "This payment method belongs to another customer.", "payment_method_unexpected_state");
  (*method)["customer_id"] = customerId;
  context.store.putRecord("payment_method", method->at("id").get<std::int64_t>(), std::nullopt, *method);
  return {200, methodWithCustomer(*method)};
}

constexpr const char* kEventAddressesSetting = "payment_event_addresses";

// Where an ordering service is told of its intents: an address on this machine, at most a few of them.
std::pair<int, Json> addEventAddress(ServiceContext& context, PaymentCall& call) {
  auto url = paymentParam(call.params, "url");
  if (!url.starts_with("http://127.0.0.1:") || url.size() > 200 || url.find_first_of(" \r\n") != std::string::npos)
    return refusal(400, "Events go to an http://127.0.0.1 address.", "url_invalid");
  auto addresses = context.store.setting(kEventAddressesSetting).value_or(Json::array());
  if (!addresses.is_array()) addresses = Json::array();
  bool known = false;
  // An address already on the list is not added again, so a service that registers at each start
  // gets one event per payment, not several.
  for (const auto& address : addresses) known = known || address == url;
  if (!known) {
    // New addresses go to the end, so the first is the oldest: a ninth address pushes it out and
    // the list stays at eight.
    if (addresses.size() >= 8) addresses.erase(addresses.begin());
    addresses.push_back(url);
    context.store.putSetting(kEventAddressesSetting, addresses);
  }
  return {200, Json{{"object", "webhook_endpoint"}, {"url", url}}};
}

bool carriesKey(const httplib::Request& request, const std::string& key) {
  return request.has_header("Authorization") && request.get_header_value("Authorization") == "Bearer " + key;
}

// Tells each event address of the intents the call paid, once what it wrote is written. An address that
// does not take it now is told again from the queue.
void tellSucceeded(ServiceContext& context, DataLock& dataLock, OutgoingCalls& calls,
                   const std::vector<std::string>& succeeded) {
  // The caller must have released dataLock, as it is taken again below.
  if (succeeded.empty()) return;
  Json addresses;
  {
    // Held only while the addresses are read. The sending happens after it is released, so a slow
    // receiver does not hold up other requests.
    std::shared_lock lock(dataLock);
    addresses = context.store.setting(kEventAddressesSetting).value_or(Json::array());
  }
  if (!addresses.is_array()) return;
  for (const auto& id : succeeded)
    for (const auto& address : addresses) {
      if (!address.is_string()) continue;
      auto url = address.get<std::string>();
      auto pathAt = url.find('/', std::string_view("http://").size());
      OutgoingCalls::Call event{url.substr(0, pathAt),
                                pathAt == std::string::npos ? "/" : url.substr(pathAt),
                                {},
                                Json{{"type", "payment_intent.succeeded"}, {"data", {{"object", {{"id", id}}}}}}.dump(),
                                "application/json"};
      // The first try is made here, before the payer's request is answered, so a receiver that
      // responds has the news by then. Only a failed try goes to the queue.
      if (!OutgoingCalls::sendNow(event)) calls.post(std::move(event));
    }
}

}  // namespace

void installPaymentEndpoints(httplib::Server& server, ServiceContext& context, DataLock& dataLock,
                             const std::string& secretKey, OutgoingCalls& calls) {
  // The lambdas outlive this call, so the key is copied into them, while server, context, dataLock
  // and calls are held by reference and must last as long as the server runs.
  auto route = [&server, &dataLock, &context, &calls, secretKey](const char* method, const char* pattern,
                                                                 PaymentKey key, PaymentHandlerFn handler) {
    auto serve = [&dataLock, &context, &calls, secretKey, key, handler](const httplib::Request& request,
                                                                        httplib::Response& response) {
      auto write = [&response](int status, const Json& body) {
        response.status = status;
        response.set_content(body.dump(), "application/json");
      };
      PaymentCall call;
      call.bySecretKey = carriesKey(request, secretKey);
      bool publishable = carriesKey(request, std::string(yumbora::config::paymentPublishableKey()));
      bool allowed = key == PaymentKey::None || (key == PaymentKey::Publishable && publishable) ||
                     (key == PaymentKey::Secret && call.bySecretKey) ||
                     (key == PaymentKey::Either && (publishable || call.bySecretKey));
      if (!allowed) return write(401, ledger::paymentError("Invalid API Key provided.", "invalid_api_key"));
      // A request to a keyless route may still carry the secret key. Clearing the flag keeps
      // handlers there from granting what only the key's own routes should.
      if (key != PaymentKey::Secret && key != PaymentKey::Either) call.bySecretKey = false;
      // Query parameters go in first, so a body field of the same name replaces them.
      for (const auto& [name, value] : request.params) call.params[name] = value;
      if (request.method != "GET" && !request.body.empty()) {
        auto form = parseFormBody(request.body);
        if (!form) return write(400, ledger::paymentError("The request body could not be read.", "parameter_invalid"));
        for (auto& [name, value] : *form) call.params[name] = value;
      }
      // Index 0 is the whole path, so the captured groups start at 1.
      for (std::size_t i = 1; i < request.matches.size(); ++i) call.pathValues.push_back(request.matches[i]);
      call.baseUrl = "http://" + request.local_addr + ":" + std::to_string(request.local_port);
      try {
        // The lock is taken before the transaction begins. Should the handler throw, the
        // transaction, declared later, is destroyed first and ends while the lock is still held.
        std::unique_lock lock(dataLock);
        Store::Transaction transaction(context.store);
        auto [status, body] = handler(call);
        // Reached for refusals too, since handlers return them as ordinary answers: a declined
        // card's new status is kept. Only an exception skips the commit.
        transaction.commit();
        lock.unlock();
        // Must follow both the commit and the unlock: a receiver may read the intent back at once,
        // and that request needs the lock and the written status.
        tellSucceeded(context, dataLock, calls, call.succeeded);
        write(status, body);
      } catch (const std::exception&) {
        // The exception's text is not passed on to the caller.
        write(500, ledger::paymentError("Something went wrong.", "api_error"));
      }
    };
    if (std::string(method) == "GET")
      server.Get(pattern, serve);
    else
      server.Post(pattern, serve);
  };
  route("POST", "/payments/v1/payment_methods", PaymentKey::Publishable,
        [&context](PaymentCall& call) { return createMethod(context, call); });
  // The id pattern admits no slash, so a path ending in "/attach" cannot be taken for an id by
  // this route.
  route("GET", R"(/payments/v1/payment_methods/([A-Za-z0-9_]+))", PaymentKey::Secret,
        [&context](PaymentCall& call) { return showMethod(context, call); });
  route("POST", R"(/payments/v1/payment_methods/([A-Za-z0-9_]+)/attach)", PaymentKey::Secret,
        [&context](PaymentCall& call) { return attachMethod(context, call); });
  route("POST", "/payments/v1/payment_intents", PaymentKey::Secret,
        [&context](PaymentCall& call) { return makeOutsideIntent(context, call); });
  // With either key allowed, intentOfCall decides what more is needed: the app must add the client
  // secret, an ordering service need not.
  route("GET", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+))", PaymentKey::Either,
        [&context](PaymentCall& call) { return showIntent(context, call); });
  route("POST", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+)/confirm)", PaymentKey::Publishable,
        [&context](PaymentCall& call) { return confirmIntent(context, call); });
  route("POST", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+)/bank_check)", PaymentKey::Publishable,
        [&context](PaymentCall& call) { return answerCheck(context, call); });
  route("POST", R"(/payments/v1/payment_intents/([A-Za-z0-9_]+)/cancel)", PaymentKey::Secret,
        [&context](PaymentCall& call) { return cancelOutsideIntent(context, call); });
  route("POST", "/payments/v1/refunds", PaymentKey::Secret,
        [&context](PaymentCall& call) { return refundOutsideIntent(context, call); });
  route("POST", "/payments/v1/webhook_endpoints", PaymentKey::Secret,
        [&context](PaymentCall& call) { return addEventAddress(context, call); });
  if (context.testMode) {
    // An intent as the ordering service would make it, for tests of the payment client alone.
    route("POST", "/test-mode/payments/intent", PaymentKey::None,
          [&context](PaymentCall& call) -> std::pair<int, Json> {
            // smallNumber caps this at 9999 pence. Unlike makeOutsideIntent, it lets 0 through.
            auto amount = smallNumber(call.params, "amount");
            if (!amount) return refusal(400, "An intent needs an \"amount\" in pence.", "parameter_invalid");
            // Customer 0 means no diner, so confirmIntent skips its ownership check and the intent
            // can be paid with any stored method.
            auto intent =
                ledger::addIntent(context.store, 0, *amount, paymentParam(call.params, "payment_method"), 0, "card");
            return {200, ledger::publicIntent(intent, call.baseUrl)};
          });
  }
  // The bank's own page: reached by the diner's browser, without the app's key.
  route("GET", R"(/payments/v1/bank_page/([A-Za-z0-9_]+))", PaymentKey::None,
        [&context](PaymentCall& call) { return answerCheck(context, call); });
}

}  // namespace standin
