/*
 * Turns a caller's basket into a stored order in one POST route. The request is priced by the
 * service, then the payment method, the destination and the sent total are checked. From there on
 * state changes: a wallet is charged, the order is saved under a new id or that of a matching
 * unpaid one, the voucher is spent and the basket emptied. The refusals come before the first
 * write made here, so a refused request leaves wallet, orders and basket alone. Amounts are
 * doubles in pounds, and totals are compared as whole pence.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "service/AddressData.h"
#include "service/BasketEndpoints.h"
#include "service/Endpoints.h"
#include "service/OrderLedger.h"
#include "service/OrderLookups.h"
#include "service/OrderPricing.h"
#include "service/PasswordHash.h"
#include "service/PostcodeTable.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

std::string orderParam(const Call& call, const char* name) {
  const auto* value = call.param(name);
  return value ? *value : std::string();
}

std::string poundsText(double amount) {
  char text[64];
  std::snprintf(text, sizeof text, "\u00A3%.2f", amount);
  return text;
}

// Rounds rather than truncates: 19.99 * 100 comes out just under 1999 as a double and would
// otherwise lose a penny.
std::int64_t pence(double pounds) { return static_cast<std::int64_t>(std::llround(pounds * 100)); }

std::int64_t freshOrderId(Store& store) {
  for (;;) {
    // Drawn at random, and drawn again while the id is taken; the remainder is below 900,000,000,
    // so ids stay under 900,100,000.
    std::int64_t id = 100'000 + randomNumber() % 900'000'000;
    if (!store.record("order", id)) return id;
  }
}

// The caller's unpaid order of the same basket, method and amounts, which paying again takes up. An order
// that would cost anything else is a new order, with its own intent. Only the orders still waiting for their
// payment that were placed from this basket are read.
std::optional<Json> unpaidOrderOfBasket(Store& store, std::int64_t caller, const std::string& basketKey,
                                        const std::string& method, std::int64_t duePence) {
  const order_lookups::OrderFilter waiting{.completed = false, .basketKey = basketKey};
  // Defaults decide for incomplete records: without "paid" an order counts as unpaid, without
  // "amount_due" it reads as -1 pence, and without a status it does not match.
  for (auto& order : order_lookups::newest(store, caller, waiting, 0, order_lookups::count(store, caller, waiting)))
    if (!order.value("paid", false) && order.value("payment_method", "") == method &&
        order.value("status", "") == "Pending" && order.value("amount_due", std::int64_t{-1}) == duePence)
      return order;
  return std::nullopt;
}

// Everything the diner chose that the order keeps: the same key is the same order.
std::string placementKey(const Call& call, const PricedOrder& priced, const std::string& method) {
  std::string key = priced.basketKey;
  key.append("|").append(method);
  // The values go in as sent, not as parsed, so a tip of "1.0" and one of "1.00" give different
  // keys and therefore different orders.
  for (const char* name : {"driver_tip", "charity_amount", "voucher_code", "delivery_date", "delivery_time", "address",
                           "order_description", "delivery_instruction"})
    key.append("|").append(orderParam(call, name));
  return key;
}

// A diner's own voucher is spent by the order that takes it; an earlier unpaid order that had it is
// given up, so one voucher never pays off two orders.
void spendVoucher(ServiceContext& context, const PricedOrder& priced, std::int64_t orderId) {
  auto& store = context.store;
  // A voucher that is not the diner's own is left unmarked, so this order does not use it up.
  if (!priced.voucherOwned || priced.voucherId == 0) return;
  auto voucher = store.record("voucher", priced.voucherId);
  if (!voucher) return;
  // When an unpaid order is taken up again, its voucher may already be tied to the same id; the
  // comparison keeps the order from abandoning itself. The payment intents of an order that is
  // given up are cancelled only when payments go outside.
  if (priced.voucherTakenFrom != 0 && priced.voucherTakenFrom != orderId)
    for (const auto& intent : order_ledger::abandonUnpaidOrder(store, priced.voucherTakenFrom))
      if (context.paysOutside()) context.outside->cancelIntent(intent);
  (*voucher)["used"] = true;
  (*voucher)["order_id"] = orderId;
  // An owner of 0 means none, and is stored as no value rather than as customer 0.
  auto owner = voucher->value("customer_id", std::int64_t{0});
  store.putRecord("voucher", priced.voucherId, owner ? std::optional<std::int64_t>(owner) : std::nullopt, *voucher);
}

std::optional<Answer> refusedPayment(ServiceContext& context, const Call& call, const PricedOrder& priced,
                                     const std::string& method) {
  const auto& r = priced.restaurant;
  if (method.empty()) return Answer::failure(400, "Choose a payment method.");
  if (!order_pricing::restaurantAccepts(r, method))
    return Answer::failure(400, "The restaurant does not take this payment method.");
  // Minimums are held against the subtotal, not the grand total. A missing minimum_order counts as
  // 0, and a card minimum of 0 switches that check off.
  double minimum = r.value("minimum_order", 0.0);
  if (priced.orderType == "delivery" && priced.subTotal < minimum)
    return Answer::failure(400, "Restaurant minimum order for delivery is " + poundsText(minimum));
  double cardMinimum = r.value("card_minimum_order", 0.0);
  if (method == "Stripe" && cardMinimum > 0 && priced.subTotal < cardMinimum)
    return Answer::failure(400, "Restaurant minimum order for card is " + poundsText(cardMinimum));
  if (method == "Stripe") {
    auto cardId = parseId(orderParam(call, "card_id"));
    // A card that does not exist and one that belongs to another customer get the same answer, so
    // the reply does not show which ids are in use.
    auto card = cardId ? context.store.record("card", *cardId) : std::nullopt;
    if (!card || card->value("customer_id", std::int64_t{0}) != *call.caller)
      return Answer::failure(404, "Card not found.");
  }
  return std::nullopt;
}

// The words of a text, upper-cased, one space between each.
std::vector<std::string> addressWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, so no flush is needed after the loop. "12 High St, ab1
  // 2cd" gives 12, HIGH, ST, AB1 and 2CD.
  for (char c : text + " ") {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return words;
}

// Where a delivery goes: the position the app sends; without one, the caller's saved address the order's
// address text names, or the demo postcode that text ends with. Nothing when it cannot be placed.
std::optional<std::pair<double, double>> destinationOf(Store& store, const Call& call) {
  if (auto sent = addressPosition(store, Json{{"latitude", orderParam(call, "destination_latitude")},
                                              {"longitude", orderParam(call, "destination_longitude")}}))
    return sent;
  const auto words = addressWords(orderParam(call, "address"));
  if (words.empty()) return std::nullopt;
  // Comparing words rather than text lets case, commas and spacing differ. The whole address
  // followed by its zipcode has to match, not just a part.
  for (const auto& saved : liveAddresses(store, *call.caller))
    if (addressWords(saved.value("address", "") + " " + saved.value("zipcode", "")) == words)
      return addressPosition(store, saved);
  // A postcode is written in one word or two.
  PostcodeTable postcodes(store);
  // The last two words are joined and tried first, then the last alone: AB1 and 2CD become AB12CD.
  // A candidate that is not well formed or not found falls through to the next.
  for (std::size_t count : {2u, 1u}) {
    if (words.size() < count) continue;
    std::string candidate;
    for (auto word = words.end() - static_cast<std::ptrdiff_t>(count); word != words.end(); ++word) candidate += *word;
    if (!PostcodeTable::isWellFormed(candidate)) continue;
    if (auto found = postcodes.find(candidate))
      return addressPosition(store, Json{{"zipcode", found->value("post_code", "")}});
  }
  return std::nullopt;
}

// A delivery must go to a place the service can find, within the restaurant's area.
std::optional<Answer> refusedDestination(ServiceContext& context, const Call& call, const PricedOrder& priced) {
  if (priced.orderType != "delivery") return std::nullopt;
  auto position = destinationOf(context.store, call);
  if (!position) return Answer::failure(400, "We could not find where this address is.");
  auto status = deliveryStatus(context.store, priced.restaurant.value("id", std::int64_t{0}), position);
  // Having no status refuses as well: a delivery goes through only on a definite yes.
  if (status && *status == kDeliveryAvailable) return std::nullopt;
  return Answer::failure(400, "This address is outside the restaurant's delivery area.");
}

Json orderRecord(const Call& call, const PricedOrder& priced, const std::string& method, const std::string& key,
                 std::int64_t id, std::int64_t now) {
  bool delivery = priced.orderType == "delivery";
  auto created = std::chrono::sys_seconds(std::chrono::seconds(now));
  auto day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(created));
  // Seconds since midnight UTC, split below into a clock time: 45296 gives 12, 34 and 56.
  auto seconds = (created - std::chrono::floor<std::chrono::days>(created)).count();
  // Room for any value of each field, so the compiler can see nothing is cut.
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()),
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  // Only a wallet pays while the order is placed; other methods start as not paid.
  bool paidAsPlaced = method == "Wallet";
  // The grand total leaves the charity gift out, so it is added for what is owed: 20.00 and 1.00
  // store an amount_due of 2100.
  double due = priced.grandTotal + priced.charity;
  Json surcharges = Json::array();
  if (priced.restaurant.contains("surcharges")) surcharges = priced.restaurant["surcharges"];
  // Each line carries when it was ordered, in the service's date-time form.
  std::string lineStamp = stamp;
  // Position 10 is the space after the ten characters of YYYY-MM-DD.
  lineStamp[10] = 'T';
  Json lines = priced.lines;
  for (auto& line : lines) line["created"] = lineStamp + ".000Z";
  return Json{{"id", id},
              {"order_number", "YUM" + std::to_string(id)},
              {"created", stamp},
              {"modified", stamp},
              {"customer_id", *call.caller},
              {"restaurant_id", priced.restaurant["id"]},
              {"restaurant", priced.restaurant},
              {"status", "Pending"},
              {"order_type", priced.orderType},
              {"payment_method", method},
              {"payment_status", paidAsPlaced ? "P" : "NP"},
              {"paid", paidAsPlaced},
              {"order_description", orderParam(call, "order_description")},
              {"delivery_instruction", orderParam(call, "delivery_instruction")},
              {"delivery_date", orderParam(call, "delivery_date")},
              {"delivery_time", orderParam(call, "delivery_time")},
              {"address", delivery ? orderParam(call, "address") : ""},
              {"cart_view", lines},
              {"order_sub_total", priced.subTotal},
              {"service_charge", priced.serviceFee},
              {"tax_amount", priced.tax},
              {"delivery_charge", priced.deliveryFee},
              {"driver_tip", priced.tip},
              {"voucher_code", priced.voucherCode},
              {"voucher_amount", priced.voucherDiscount},
              {"offer_amount", priced.offerDiscount},
              {"offer_percentage", priced.offerPercentage},
              {"surcharges", surcharges},
              {"charity_amount", priced.charity},
              {"order_grand_total", priced.grandTotal},
              {"wallet_amount", method == "Wallet" ? due : 0.0},
              {"order_point", std::to_string(priced.points)},
              {"card_view", Json::object()},
              {"basket_key", key},
              {"amount_due", pence(due)}};
}

}  // namespace

void registerOrderEndpoints(Router& router, ServiceContext& context) {
  // Places the caller's basket as an order, priced by the service; the sent total must agree to the penny.
  router.add(
      "POST", api("orders"), Access::Customer,
      [&context](Call& call) {
        if (auto refusal = refuseForeignCustomer(call)) return *refusal;
        auto priced = order_pricing::price(context.store, call, call.caller, context.clock());
        if (auto* refused = std::get_if<Answer>(&priced)) return *refused;
        auto& order = std::get<PricedOrder>(priced);
        auto method = order_pricing::canonicalMethod(orderParam(call, "payment_method"));
        if (auto refused = refusedPayment(context, call, order, method)) return *refused;
        if (auto refused = refusedDestination(context, call, order)) return *refused;
        char* end = nullptr;
        auto sentText = orderParam(call, "order_grand_total");
        // strtod stops at the first character it cannot read, so end must reach the end of the
        // text: "12.50x" is refused. "nan" parses in full and needs the isfinite test. A
        // difference of one penny passes, so 20.00 matches 20.01 and not 20.02.
        double sent = std::strtod(sentText.c_str(), &end);
        if (sentText.empty() || end != sentText.c_str() + sentText.size() || !std::isfinite(sent) ||
            std::llabs(pence(sent) - pence(order.grandTotal)) > 1)
          return Answer::failure(400, "The order total does not match the basket.");

        double due = order.grandTotal + order.charity;
        if (method == "Wallet") {
          auto customer = context.store.customer(*call.caller);
          double balance = customer ? customer->record.value("wallet_amount", 0.0) : 0.0;
          if (pence(balance) < pence(due)) return Answer::failure(400, "There is not enough credit in your wallet.");
          // Subtracting whole pence keeps binary fractions from building up in the balance: 10.00
          // less 7.35 is 1000 - 735 = 265, stored as 2.65.
          customer->record["wallet_amount"] = static_cast<double>(pence(balance) - pence(due)) / 100;
          context.store.saveCustomerRecord(*call.caller, customer->record);
        }
        auto key = placementKey(call, order, method);
        std::optional<Json> existing;
        // Only orders with these two methods are taken up again; with another method each accepted
        // request makes a new order.
        if (method == "Stripe" || method == "Apple Pay")
          existing = unpaidOrderOfBasket(context.store, *call.caller, key, method, pence(due));
        auto id = existing ? existing->at("id").get<std::int64_t>() : freshOrderId(context.store);
        auto record = orderRecord(call, order, method, key, id, context.clock());
        // An order taken up again keeps the time it was first placed, while "modified" and the
        // rest are written anew.
        if (existing) record["created"] = (*existing)["created"];
        order_ledger::saveOrder(context.store, record);
        // Skipped when an order is taken up again, so a payment retry does not note the same
        // status twice.
        if (!existing) noteOrderStatus(context, record, record.value("status", std::string("Pending")));
        spendVoucher(context, order, id);
        context.store.putSetting("cart:" + std::to_string(*call.caller), Json::array());
        Json answer = record;
        // Taken out of the copy alone; the saved record needs them, as unpaidOrderOfBasket
        // compares amount_due and filters by the basket key.
        answer.erase("basket_key");
        answer.erase("amount_due");
        answer.erase("customer_id");
        return Answer::ok(answer);
      },
      std::nullopt, kBasketBodyBytes);
  // A family's dinners and a card payment tried again, not a shop's stock: the history a diner reads stays what
  // a diner makes.
  router.limit("POST", api("orders"), {.perDiner = {{10, 10 * 60}, {40, 24 * 60 * 60}}, .perClient = {{100, 10 * 60}}});
}

}  // namespace standin
