// The diner's saved cards: the list and deleting one.
#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/RecordIndexes.h"
#include "service/SavedCards.h"

namespace standin {

// Takes the digits of "last4" if that is a string, else those of "card_number", skipping every
// other character: "**** 4242" gives "4242". With fewer than four digits it returns what there is,
// possibly nothing.
std::string cardLastFour(const Json& card) {
  std::string digits;
  auto collect = [&digits](const std::string& text) {
    for (char c : text)
      if (c >= '0' && c <= '9') digits.push_back(c);
  };
  if (card.contains("last4") && card["last4"].is_string())
    collect(card["last4"].get<std::string>());
  else if (card.contains("card_number") && card["card_number"].is_string())
    collect(card["card_number"].get<std::string>());
  return digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
}

Json maskedCard(const Json& card) {
  Json answer = card;
  // Read from `card`, not from the copy, and before "last4" is erased from the copy below.
  answer["card_number"] = "**** **** **** " + cardLastFour(card);
  for (const char* key : {"last4", "customer_id", "deleted"}) answer.erase(key);
  return answer;
}

namespace {

bool isDeletedSavedCard(const Json& card) { return card.value("deleted", false); }

// Holds one "?", for the customer, so that value must be bound first; the list's LIMIT comes
// second. Cards are stored with their customer as parent.
std::string liveCardsOf() { return "kind = 'card' AND parent = ? AND " + record_indexes::cardLive() + " = 1"; }

}  // namespace

std::vector<Json> liveSavedCards(Store& store, std::int64_t customer) {
  return store.selectRecords("SELECT body FROM records WHERE " + liveCardsOf() + " ORDER BY id LIMIT ?",
                             {customer, kMostSavedCards});
}

// Counts without the list's LIMIT; saveCard compares the result with kMostSavedCards before it
// adds a card.
std::int64_t liveSavedCardCount(Store& store, std::int64_t customer) {
  return store.selectNumber("SELECT COUNT(*) FROM records WHERE " + liveCardsOf(), {customer}).value_or(0);
}

// Lets saveCard answer a repeated save with the card already there instead of storing a second
// one.
std::optional<Json> liveSavedCard(Store& store, std::int64_t customer, const std::string& token) {
  if (token.empty()) return std::nullopt;
  // Among the few live cards, not every card the method was ever saved as.
  for (auto& card : liveSavedCards(store, customer))
    if (card.value("stripe_token_id", "") == token && !isDeletedSavedCard(card)) return card;
  return std::nullopt;
}

void registerSavedCardEndpoints(Router& router, ServiceContext& context) {
  router.add("GET", api("cards"), Access::Customer, [&context](Call& call) {
    Json answer = Json::array();
    for (const auto& card : liveSavedCards(context.store, *call.caller)) answer.push_back(maskedCard(card));
    return Answer::ok(std::move(answer));
  });
  // Orders paid with a card keep showing it, so a deleted card is marked, not dropped.
  router.add("DELETE", api("cards/{}"), Access::Customer, [&context](Call& call) {
    auto id = parseId(call.pathValues.at(0));
    auto card = id ? context.store.record("card", *id) : std::nullopt;
    // An unreadable id, an unknown card, another diner's card and one already deleted all get the
    // same 404, so the answer does not reveal which ids exist. A card without a customer counts as
    // -1.
    if (!card || card->value("customer_id", std::int64_t{-1}) != *call.caller || isDeletedSavedCard(*card))
      return Answer::failure(404, "We could not find that card.");
    (*card)["deleted"] = true;
    // Written back under the same id and parent. The record still counts in savedByAnotherDiner,
    // which looks at deleted cards too, so deleting a card does not free its payment method for
    // another diner.
    context.store.putRecord("card", *id, *call.caller, *card);
    return Answer::ok(maskedCard(*card));
  });
}

}  // namespace standin
