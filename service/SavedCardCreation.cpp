#include "service/SavedCardCreation.h"

#include "service/RecordIndexes.h"

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/PaymentLedger.h"
#include "service/RecordIndexes.h"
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
  // Walks the method's cards in its index, reading no body.
  return store
             .selectNumber("SELECT EXISTS (SELECT 1 FROM records WHERE kind = 'card' AND " +
                               record_indexes::member("$.stripe_token_id") + " = ? AND parent IS NOT ?)",
                           {token, caller})
             .value_or(0) != 0;
}

// The method as the outside payment service holds it, in the form of this service's own records; read with
// the data lock released.
std::optional<Json> outsideMethod(ServiceContext& context, Call& call, const std::string& token) {
  std::optional<Json> held;
  call.outsideDataLock([&] { held = context.outside->paymentMethod(token); });
  if (!held || !held->contains("card") || !(*held)["card"].is_object()) return std::nullopt;
  const auto& card = (*held)["card"];
  Json method{{"type", held->value("type", "")},
              {"brand", card.value("brand", "")},
              {"last4", card.value("last4", "")},
              {"exp_month", card.value("exp_month", std::int64_t{0})},
              {"exp_year", card.value("exp_year", std::int64_t{0})}};
  // A method nobody holds yet has no customer; one held by a customer this service cannot read is nobody's here.
  auto owner = held->value("customer", Json());
  if (!owner.is_null()) method["customer_id"] = owner.is_string() ? parseId(owner.get<std::string>()).value_or(-1) : -1;
  return method;
}

Answer saveCard(ServiceContext& context, Call& call) {
  if (auto refusal = refuseForeignCustomer(call)) return *refusal;
  const std::int64_t caller = *call.caller;
  const auto* token = call.param("stripe_token_id");
  std::optional<Json> method;
  if (token && !token->empty())
    method =
        context.paysOutside() ? outsideMethod(context, call, *token) : payment_ledger::method(context.store, *token);
  // A method the payment service never made, a wallet's, or one claimed by another diner: not the caller's.
  if (!method || method->value("type", "") != "card" || method->value("customer_id", caller) != caller ||
      savedByAnotherDiner(context.store, *token, caller))
    return Answer::failure(404, "We could not find that payment method.");
  if (auto existing = liveSavedCard(context.store, caller, *token)) return Answer::ok(maskedCard(*existing));
  if (liveSavedCardCount(context.store, caller) >= kMostSavedCards)
    return Answer::failure(422, "You have saved as many cards as you can. Delete one to save another.");
  if (context.paysOutside()) {
    bool claimed = false;
    call.outsideDataLock([&] { claimed = context.outside->claimMethod(*token, caller); });
    if (!claimed || savedByAnotherDiner(context.store, *token, caller))
      return Answer::failure(404, "We could not find that payment method.");
  }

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
  if (!context.paysOutside()) {
    (*method)["customer_id"] = caller;
    context.store.putRecord("payment_method", method->at("id").get<std::int64_t>(), std::nullopt, *method);
  }
  return Answer::ok(maskedCard(card));
}

}  // namespace

void registerSavedCardCreationEndpoints(Router& router, ServiceContext& context) {
  router.add("POST", api("cards"), Access::Customer, [&context](Call& call) { return saveCard(context, call); });
  // A new card now and then, and a save tried again; the cards a diner reads stay what a diner keeps.
  router.limit("POST", api("cards"), {.perDiner = {{5, 10 * 60}, {20, 24 * 60 * 60}}, .perClient = {{50, 10 * 60}}});
}

}  // namespace standin
