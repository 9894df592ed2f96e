#include <cmath>
#include <variant>
#include <vector>

#include "service/BasketEndpoints.h"
#include "service/Endpoints.h"
#include "service/OrderLedger.h"
#include "service/PaymentLedger.h"
#include "service/SavedCards.h"

namespace standin {

namespace {

constexpr double kLargestTopUp = 1000.0;
// New payment intents per diner: enough for every payment and retry a diner makes, not for a flood.
constexpr AttemptRule kIntentsPerDiner{100, 60 * 60};

std::optional<Answer> refusedFlood(ServiceContext& context, std::int64_t caller) {
  auto key = "intents-diner:" + std::to_string(caller);
  if (context.attempts.waitFor(key, kIntentsPerDiner))
    return Answer::failure(429, "Too many payments at once. Please try again later.");
  context.attempts.count(key, kIntentsPerDiner);
  return std::nullopt;
}

std::optional<double> poundsParam(const Call& call, const char* name) {
  const auto* text = call.param(name);
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text->c_str(), &end);
  if (end != text->c_str() + text->size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::int64_t toPence(double pounds) { return static_cast<std::int64_t>(std::llround(pounds * 100)); }

// An intent made at the outside payment service, with the data lock released while it is made (and while
// the intents in `givenUp` are canceled there first), and its record here; nothing when the service could
// not make it.
std::optional<Json> intentMadeOutside(ServiceContext& context, Call& call, std::int64_t amount,
                                      const std::string& method, std::int64_t orderId, const std::string& kind,
                                      const std::vector<std::string>& givenUp = {}) {
  std::optional<Json> made;
  call.outsideDataLock([&] {
    for (const auto& id : givenUp)
      if (!context.outside->cancelIntentNow(id)) context.outside->cancelIntent(id);
    made = context.outside->makeIntent(*call.caller, amount, method, orderId, kind);
  });
  if (!made) return std::nullopt;
  return payment_ledger::addIntent(
      context.store, *call.caller, amount, method, orderId, kind,
      payment_ledger::MadeElsewhere{(*made)["id"].get<std::string>(), (*made)["client_secret"].get<std::string>()});
}

Answer unreachablePayments() {
  return Answer::failure(502, "The payment service could not be reached. Please try again.");
}

// At an outside payment service an intent keeps the method it was made with: paying an order again makes a
// new one, and the order's open ones are given up there and here.
std::variant<Json, Answer> outsideIntentForOrder(ServiceContext& context, Call& call, const Json& order,
                                                 const std::string& method, const std::string& kind) {
  auto orderId = order.at("id").get<std::int64_t>();
  auto givenUp = payment_ledger::cancelOpenIntentsOfOrder(context.store, *call.caller, orderId);
  auto due = order.value("amount_due", std::int64_t{0});
  auto intent = intentMadeOutside(context, call, due, method, orderId, kind, givenUp);
  if (!intent) return unreachablePayments();
  // The order may have changed while the intent was made.
  auto now = order_ledger::orderOf(context.store, *call.caller, orderId);
  if (!now || now->value("paid", false) || now->value("abandoned", false) ||
      now->value("amount_due", std::int64_t{-1}) != due) {
    (*intent)["status"] = "canceled";
    payment_ledger::saveIntent(context.store, *intent);
    context.outside->cancelIntent(intent->value("stripe_id", ""));
    return Answer::failure(400, "This order can no longer be paid.");
  }
  return *intent;
}

// The order's open intent of this kind, made anew when there is none.
Json intentForOrder(ServiceContext& context, std::int64_t caller, const Json& order, const std::string& method,
                    const std::string& kind) {
  auto orderId = order.at("id").get<std::int64_t>();
  for (auto intent : payment_ledger::intentsOfOrder(context.store, caller, orderId)) {
    if (intent.value("kind", "") != kind || intent.value("status", "") == "succeeded" ||
        intent.value("status", "") == "canceled" ||
        intent.value("amount", std::int64_t{0}) != order.value("amount_due", std::int64_t{0}))
      continue;
    intent["payment_method"] = method;
    intent["amount"] = order.value("amount_due", std::int64_t{0});
    intent["status"] = method.empty() ? "requires_payment_method" : "requires_confirmation";
    payment_ledger::saveIntent(context.store, intent);
    return intent;
  }
  return payment_ledger::addIntent(context.store, caller, order.value("amount_due", std::int64_t{0}), method, orderId,
                                   kind);
}

// The caller's unpaid order named by "order_id", for an intent of `method`, whose sent "amount" is its
// own to the penny; or the refusal.
std::variant<Json, Answer> orderToPay(ServiceContext& context, Call& call, const std::string& method) {
  auto id = call.param("order_id") ? parseId(*call.param("order_id")) : std::nullopt;
  auto order = id ? order_ledger::orderOf(context.store, *call.caller, *id) : std::nullopt;
  if (!order) return Answer::failure(404, "Order not found.");
  if (order->value("payment_method", "") != method) return Answer::failure(400, "This order is not paid this way.");
  if (order->value("paid", false)) return Answer::failure(400, "This order is already paid.");
  if (order->value("abandoned", false) || order_ledger::isTurnedDown(*order))
    return Answer::failure(400, "This order can no longer be paid.");
  auto amount = poundsParam(call, "amount");
  if (!amount || std::llabs(toPence(*amount) - order->value("amount_due", std::int64_t{0})) > 1)
    return Answer::failure(400, "The amount does not match the order.");
  return *order;
}

Answer intentAnswer(const Json& intent) {
  return Answer::ok(Json{{"code", 200},
                         {"message", "Payment intent created."},
                         {"payment_intent_id", intent["client_secret"]},
                         {"intent_id", intent["stripe_id"]},
                         {"amount", intent["amount"]}});
}

}  // namespace

void registerPaymentIntentEndpoints(Router& router, ServiceContext& context) {
  // A card payment: for one of the caller's unpaid card orders, or (no "order_id") a wallet top-up.
  router.add("POST", api("cards/payment-intent"), Access::Customer, [&context](Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    const auto* token = call.param("stripe_token_id");
    // A deleted card pays no more.
    auto card = liveSavedCard(context.store, *call.caller, token ? *token : "");
    if (!card) return Answer::failure(404, "Card not found.");
    if (auto refused = refusedFlood(context, *call.caller)) return *refused;
    if (!call.param("order_id") || call.param("order_id")->empty()) {
      auto amount = poundsParam(call, "amount");
      if (!amount || *amount <= 0 || *amount > kLargestTopUp)
        return Answer::failure(400, "The amount must be above 0 and at most 1000.");
      if (context.paysOutside()) {
        auto intent = intentMadeOutside(context, call, toPence(*amount), *token, 0, "card");
        return intent ? intentAnswer(*intent) : unreachablePayments();
      }
      return intentAnswer(payment_ledger::addIntent(context.store, *call.caller, toPence(*amount), *token, 0, "card"));
    }
    auto order = orderToPay(context, call, "Stripe");
    if (auto* refused = std::get_if<Answer>(&order)) return *refused;
    if (context.paysOutside()) {
      auto intent = outsideIntentForOrder(context, call, std::get<Json>(order), *token, "card");
      if (auto* refused = std::get_if<Answer>(&intent)) return *refused;
      return intentAnswer(std::get<Json>(intent));
    }
    return intentAnswer(intentForOrder(context, *call.caller, std::get<Json>(order), *token, "card"));
  });
  router.add("POST", api("cards/apple-payment-intent"), Access::Customer, [&context](Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    if (auto refused = refusedFlood(context, *call.caller)) return *refused;
    auto order = orderToPay(context, call, "Apple Pay");
    if (auto* refused = std::get_if<Answer>(&order)) return *refused;
    if (context.paysOutside()) {
      auto intent = outsideIntentForOrder(context, call, std::get<Json>(order), "", "wallet_pay");
      if (auto* refused = std::get_if<Answer>(&intent)) return *refused;
      return intentAnswer(std::get<Json>(intent));
    }
    return intentAnswer(intentForOrder(context, *call.caller, std::get<Json>(order), "", "wallet_pay"));
  });
}

}  // namespace standin
