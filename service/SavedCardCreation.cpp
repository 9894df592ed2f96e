#include "service/SavedCardCreation.h"

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/PaymentLedger.h"
#include "service/SavedCards.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

// The brand as the app shows and compares it, from the payment service's name for it.
std::string savedCardBrand(const std::string& paymentBrand) {
  static const std::pair<const char*, const char*> names[] = {
      {"visa", "Visa"}, {"amex", "American Express"}, {"mastercard", "Mastercard"}, {"discover", "Discover"},
      {"jcb", "JCB"},   {"diners", "Diners Club"},    {"unionpay", "UnionPay"}};
  for (const auto& [service, shown] : names)
    if (paymentBrand == service) return shown;
  return "Unknown";
}

// Another diner's card (deleted or not) made from this payment method.
bool savedByAnotherDiner(Store& store, const std::string& token, std::int64_t caller) {
  for (const auto& card : store.recordsWith("card", Store::Lookup::StripeTokenId, token))
    if (card.value("customer_id", std::int64_t{0}) != caller) return true;
  return false;
}

std::optional<Json> callersLiveCard(Store& store, const std::string& token, std::int64_t caller) {
  for (auto& card : store.recordsOf("card", caller))
    if (card.value("stripe_token_id", "") == token && !card.value("deleted", false)) return card;
  return std::nullopt;
}

Answer saveCard(ServiceContext& context, Call& call) {
  if (auto refusal = refuseForeignCustomer(call)) return *refusal;
  const std::int64_t caller = *call.caller;
  const auto* token = call.param("stripe_token_id");
  auto method = token && !token->empty() ? payment_ledger::method(context.store, *token) : std::nullopt;
  // A method the payment service never made, a wallet's, or one claimed by another diner: not the caller's.
  if (!method || method->value("type", "") != "card" || method->value("customer_id", caller) != caller ||
      savedByAnotherDiner(context.store, *token, caller))
    return Answer::failure(404, "We could not find that payment method.");
  if (auto existing = callersLiveCard(context.store, *token, caller)) return Answer::ok(maskedCard(*existing));

  const auto* holder = call.param("customer_name");
  const auto id = account_data::nextRecordId(context.store, "card");
  Json card{{"id", id},
            {"customer_id", caller},
            {"card_brand", savedCardBrand(method->value("brand", ""))},
            {"card_number", method->value("last4", "")},
            {"customer_name", holder ? *holder : std::string()},
            {"stripe_token_id", *token},
            {"stripe_customer_id", ""},
            {"exp_month", method->value("exp_month", std::int64_t{0})},
            {"exp_year", method->value("exp_year", std::int64_t{0})},
            {"service_type", "connect"},
            {"isDefeaultCard", 0}};
  context.store.putRecord("card", id, caller, card);
  (*method)["customer_id"] = caller;
  context.store.putRecord("payment_method", method->at("id").get<std::int64_t>(), std::nullopt, *method);
  return Answer::ok(maskedCard(card));
}

}  // namespace

void registerSavedCardCreationEndpoints(Router& router, ServiceContext& context) {
  router.add("POST", api("cards"), Access::Customer, [&context](Call& call) { return saveCard(context, call); });
}

}  // namespace standin
