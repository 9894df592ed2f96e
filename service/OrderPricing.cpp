/*
 * Works out what a basket costs from stored menu, restaurant, voucher and offer records, and stops
 * with a reason at the first rule that fails. The price function goes through restaurant and
 * service, basket lines, fees, a voucher or else an offer, the lines claimed free, and the total,
 * in that order. Later steps read what earlier ones put in the PricedOrder: discounts need the
 * subtotal, and a free-delivery voucher needs the delivery fee. The small readers at the top turn
 * absent fields into 0 or empty text, which the rules then take as not set.
 */
#include "service/OrderPricing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "service/DateFields.h"
#include "service/Endpoints.h"
#include "service/FreeProductOffers.h"
#include "service/JsonBody.h"
#include "service/LondonTime.h"
#include "service/OrderLookups.h"

namespace standin::order_pricing {

namespace {

std::string pricingParam(const Call& call, const char* name) {
  const auto* value = call.param(name);
  return value ? *value : std::string();
}

std::optional<double> pricingNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end check refuses "2.50x"; the
  // finite check refuses "nan", "inf" and an overflow such as "1e999".
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string trimmed(const std::string& text) {
  auto start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  auto end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// "Extra cheese (£0.80)" and "Chilli £0.00" name "Extra cheese" and "Chilli".
std::string choiceName(std::string piece) {
  piece = trimmed(piece);
  if (auto paren = piece.rfind(" ("); paren != std::string::npos && piece.back() == ')') piece = piece.substr(0, paren);
  if (auto pound = piece.rfind(" \u00A3"); pound != std::string::npos) piece = piece.substr(0, pound);
  return trimmed(piece);
}

// "Sauce: (BBQ) + (Mayo)", a group's taken choices as the app writes them, names "BBQ" and "Mayo".
void groupChoiceNames(const std::string& choices, std::vector<std::string>& pieces) {
  std::size_t at = 0;
  while (at <= choices.size()) {
    auto plus = choices.find(" + ", at);
    auto piece = trimmed(choices.substr(at, plus == std::string::npos ? std::string::npos : plus - at));
    if (piece.size() >= 2 && piece.front() == '(' && piece.back() == ')') piece = piece.substr(1, piece.size() - 2);
    piece = choiceName(piece);
    if (!piece.empty()) pieces.push_back(piece);
    if (plus == std::string::npos) break;
    at = plus + 3;
  }
}

// "Large, Sauce: (BBQ) + (Mayo)" becomes "Large", "BBQ" and "Mayo": commas split first, then a
// segment with ": (" is read as a group.
std::vector<std::string> choicePieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at <= text.size()) {
    auto comma = text.find(',', at);
    auto segment = trimmed(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (auto colon = segment.find(": ("); colon != std::string::npos) {
      // Skipping two characters drops ": " and keeps the opening parenthesis, which
      // groupChoiceNames strips together with the closing one.
      groupChoiceNames(segment.substr(colon + 2), pieces);
    } else if (auto piece = choiceName(segment); !piece.empty()) {
      pieces.push_back(piece);
    }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return pieces;
}

// Amounts may be stored as numbers or as text, so 2.5 and "2.50" both give 2.5; a missing or
// unreadable one counts as 0.
double money(const Json& json, const char* key) {
  auto found = json.find(key);
  if (found == json.end()) return 0;
  if (found->is_number()) return found->get<double>();
  if (found->is_string()) return pricingNumber(found->get<std::string>()).value_or(0);
  return 0;
}

std::int64_t whole(const Json& json, const char* key) { return wholeMember(json, key); }

std::string text(const Json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string lowered(std::string value) {
  for (auto& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return value;
}

// What one unit of a basket line costs at the service, or why it cannot be priced.
std::variant<std::pair<double, std::string>, std::string> unitPrice(const Json& item, const std::string& choices) {
  // The conditional yields a copy whose life the reference extends to the end of the function, so
  // the variant pointer below may point into it but must not be returned.
  const auto& variants = item.contains("variants") && item["variants"].is_array() ? item["variants"] : Json::array();
  auto pieces = choicePieces(choices);
  const Json* variant = nullptr;
  // The first variant in menu order that a piece names is chosen, and that piece is removed so
  // that it is not looked up as an add-on. The break has to follow the erase, which invalidates
  // the iterator.
  for (const auto& candidate : variants)
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece)
      if (!variant && text(candidate, "sub_name") == *piece) {
        variant = &candidate;
        pieces.erase(piece);
        break;
      }
  if (!variant && !variants.empty()) variant = &variants.front();
  double base = variant ? money(*variant, "orginal_price") : money(item, "total_price");
  double percentage = money(item, "product_percentage");
  // The percentage comes off the base price only: a base of 10 with 20 percent off and an add-on
  // of 0.80 gives 8 + 0.80 = 8.80.
  if (percentage > 0) base -= base * percentage / 100;
  double addOns = 0;
  for (const auto& piece : pieces) {
    bool known = false;
    if (variant && variant->contains("main_addons") && (*variant)["main_addons"].is_array())
      for (const auto& group : (*variant)["main_addons"])
        if (group.contains("sub_addons") && group["sub_addons"].is_array())
          for (const auto& addOn : group["sub_addons"])
            if (!known && text(addOn, "subaddons_name") == piece) {
              addOns += money(addOn, "subaddons_price");
              // Once found, the same name in another group is not charged again; a name the diner
              // sent twice is two pieces and is charged twice.
              known = true;
            }
    // An unknown piece refuses the basket, since the order line keeps the choices as sent and
    // would otherwise list one that was not charged for.
    if (!known) return "\"" + piece + "\" is not on the menu of " + text(item, "menu_name") + ".";
  }
  // The line names its variant only where the dish offered a choice of them.
  return std::make_pair(base + addOns, variant && variants.size() > 1 ? text(*variant, "sub_name") : std::string());
}

// Both names go through the same mapping, so "Stripe" asked for matches "Card" in the restaurant's
// list. The entry also needs an "ios_status" of "y".
bool accepts(const Json& restaurant, const std::string& method) {
  auto wanted = lowered(method);
  auto kind = [](const std::string& name) {
    auto lower = lowered(name);
    if (lower == "stripe" || lower == "card") return std::string("card");
    if (lower == "cod" || lower == "cash") return std::string("cash");
    return lower;
  };
  if (!restaurant.contains("payment_methods") || !restaurant["payment_methods"].is_array()) return false;
  for (const auto& entry : restaurant["payment_methods"])
    if (kind(text(entry, "payment_method_name")) == kind(wanted) && lowered(text(entry, "ios_status")) == "y")
      return true;
  return false;
}

// Whether any of the diner's orders went ahead: paid, paid on delivery, or kept from before payments were marked.
bool hasPlacedOrders(Store& store, std::int64_t caller) {
  return !order_lookups::newest(store, caller, {.completed = true}, 0, 1).empty();
}

}  // namespace

std::optional<Json> readCarts(const std::string& value) {
  // Plain JSON is tried before decoding, because a bare percent sign inside it, as in "50% off",
  // would make the decoder below refuse it.
  if (auto direct = parseJsonBody(value)) {
    if (!direct->is_array()) return std::nullopt;
    return direct;
  }
  std::string decoded;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      decoded += value[i];
      continue;
    }
    if (i + 2 >= value.size() || hexValue(value[i + 1]) < 0 || hexValue(value[i + 2]) < 0) return std::nullopt;
    decoded += static_cast<char>(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2]));
    i += 2;
  }
  auto json = parseJsonBody(decoded);
  if (!json || !json->is_array()) return std::nullopt;
  return json;
}

// Goes through five lists and keeps the offer that takes the most off. For a subtotal of 40, 10
// percent gives 4 and a fixed amount of 5 gives 5, so the result is {5, 0}. Without a match both
// numbers are 0.
std::pair<double, double> bestOffer(Store& store, std::int64_t restaurantId, double subTotal,
                                    std::optional<std::chrono::sys_days> day, bool delivery) {
  const auto weekday = day ? date_fields::weekdayName(*day) : std::string();
  auto offers = store.record("offer_all", restaurantId);
  std::pair<double, double> best{0, 0};
  if (!offers) return best;
  for (const char* list : {"day_offers", "day_price_offers", "multiple_price_offers", "offers", "price_offers"}) {
    if (!offers->contains(list) || !(*offers)[list].is_array()) continue;
    for (const auto& offer : (*offers)[list]) {
      if (whole(offer, "status") != 1 || whole(offer, delivery ? "delivery_type" : "pickup_type") != 1) continue;
      auto days = lowered(text(offer, "day"));
      // An offer without weekdays holds on each of them; one with weekdays is passed over when no
      // day was given.
      if (!days.empty() && (weekday.empty() || days.find(weekday) == std::string::npos)) continue;
      if (day && !date_fields::withinDays(*day, text(offer, "offer_from"), text(offer, "offer_to"))) continue;
      if (subTotal < money(offer, "purchase_price")) continue;
      auto mode = lowered(text(offer, "offer_mode"));
      std::pair<double, double> found{0, 0};
      if (mode == "percentage") {
        double percentage = money(offer, "free_percentage");
        found = {subTotal * percentage / 100, percentage};
      } else if (mode == "price") {
        found = {money(offer, "offer_amount"), 0};
      }
      // The strict comparison keeps the first of two equal offers, and an offer worth 0, such as
      // one with an unknown mode, does not replace the start value.
      if (found.first > best.first) best = found;
    }
  }
  return best;
}

// The first broken rule gives the reason, so a voucher with several problems reports one.
// Ownership, earlier use and the first-order rule are not looked at here but in findVoucher and
// price.
std::optional<std::string> voucherRefusal(const Json& voucher, double subTotal, bool delivery,
                                          std::optional<std::chrono::sys_days> date, std::chrono::sys_days today) {
  if (delivery && whole(voucher, "delivery_type") != 1) return "This voucher code is not valid for delivery orders.";
  if (!delivery && whole(voucher, "pickup_type") != 1) return "This voucher code is not valid for pickup orders.";
  if (date && *date < today) return "Voucher not applicable for selected date.";
  const auto weekday = date ? date_fields::weekdayName(*date) : std::string();
  // The day the voucher is spent on: the order's, or today's.
  const auto day = date.value_or(today);
  if (!date_fields::withinDays(day, "", text(voucher, "voucher_to"))) return "This voucher has expired.";
  if (!date_fields::withinDays(day, text(voucher, "voucher_from"), ""))
    return "Voucher not applicable for selected date.";
  auto days = lowered(text(voucher, "day"));
  // The weekday comes from the given date, not from today, so a voucher tied to weekdays is
  // refused when no date was sent.
  if (!days.empty() && (weekday.empty() || days.find(weekday) == std::string::npos))
    return "Voucher not applicable for selected date.";
  char minimum[64];
  std::snprintf(minimum, sizeof minimum, "%.2f", money(voucher, "minimum_value"));
  if (subTotal < money(voucher, "minimum_value"))
    return std::string("This Voucher Code is applicable on \u00A3") + minimum + " Minimum order.";
  auto mode = lowered(text(voucher, "offer_mode"));
  // A fixed amount may not exceed the subtotal: a voucher of 10 is refused at 9.50 and passes at
  // 10.
  if (money(voucher, "offer_value") > 0 && mode == "price" && subTotal < money(voucher, "offer_value"))
    return "Your order total is below the minimum amount required to use this voucher. Please increase your order "
           "total or use a different voucher code.";
  if (mode == "free_delivery" && !delivery) return "This voucher code is only applicable for delivery orders.";
  return std::nullopt;
}

// 10 percent of 25 gives 2.50, and free delivery takes off exactly the fee charged. Any other mode
// takes the stored value as a fixed amount.
double voucherDiscount(const Json& voucher, double subTotal, double deliveryFee) {
  auto mode = lowered(text(voucher, "offer_mode"));
  if (mode == "percentage") return subTotal * money(voucher, "offer_value") / 100;
  if (mode == "free_delivery") return deliveryFee;
  return money(voucher, "offer_value");
}

std::optional<Json> findVoucher(Store& store, const std::string& code, std::optional<std::int64_t> caller,
                                std::int64_t restaurantId) {
  // A voucher record with no code reads as empty text, so an empty code would match it.
  if (code.empty()) return std::nullopt;
  for (auto& voucher : store.records("voucher")) {
    if (text(voucher, "voucher_code") != code) continue;
    // A customer or restaurant id of 0 leaves the voucher open to all of them. A voucher owned by
    // one diner is not found for a signed-out caller, who then gets the same answer as for an
    // unknown code.
    auto owner = whole(voucher, "customer_id");
    auto restaurant = whole(voucher, "restaurant_id");
    if (owner != 0 && (!caller || owner != *caller)) continue;
    if (restaurant != 0 && restaurant != restaurantId) continue;
    return voucher;
  }
  // The restaurant's own vouchers stand in its offer list.
  if (auto offers = store.record("offer_all", restaurantId);
      offers && offers->contains("restaurant_vouchers") && (*offers)["restaurant_vouchers"].is_array())
    for (const auto& voucher : (*offers)["restaurant_vouchers"])
      if (text(voucher, "voucher_code") == code) return voucher;
  return std::nullopt;
}

// The caller matters only to vouchers. Without one, owned vouchers are not found, spent ones are
// refused, and the first-order rule is not applied, as there is no history to look at.
std::variant<PricedOrder, Answer> price(Store& store, const Call& call, std::optional<std::int64_t> caller,
                                        std::int64_t now) {
  PricedOrder order;
  // The day the order is for, when one is given: a day written any other way is no day.
  std::optional<std::chrono::sys_days> date;
  if (const auto dateText = pricingParam(call, "delivery_date"); !dateText.empty()) {
    date = date_fields::isoDay(dateText);
    if (!date) return Answer::failure(422, "The delivery date is written yyyy-MM-dd.");
  }
  auto restaurantId = parseId(pricingParam(call, "restaurant_id"));
  auto restaurant = restaurantId ? store.record("restaurant", *restaurantId) : std::nullopt;
  if (!restaurant) return Answer::failure(404, "Restaurant not found.");
  order.restaurant = *restaurant;
  order.orderType = pricingParam(call, "order_type");
  if (order.orderType != "delivery" && order.orderType != "pickup")
    return Answer::failure(400, "The order type is \"delivery\" or \"pickup\".");
  bool delivery = order.orderType == "delivery";
  const auto& r = *restaurant;
  // The service flags are compared with "no", so a restaurant record without them counts as
  // offering the service, while "online_order" has to say "yes".
  if (lowered(text(r, "restaurant_status")) == "closed" ||
      (lowered(text(r, "restaurant_delivery")) == "no" && lowered(text(r, "restaurant_pickup")) == "no"))
    return Answer::failure(400, "The restaurant is closed.");
  if (lowered(text(r, "online_order")) != "yes")
    return Answer::failure(400, "The restaurant is not taking orders now.");
  if (delivery && lowered(text(r, "restaurant_delivery")) == "no")
    return Answer::failure(400, "The restaurant is not delivering now.");
  if (!delivery && lowered(text(r, "restaurant_pickup")) == "no")
    return Answer::failure(400, "The restaurant is not taking collection orders now.");

  auto carts = readCarts(pricingParam(call, "carts"));
  if (!carts) return Answer::failure(400, "The basket could not be read.");
  if (carts->size() > kMostBasketLines)
    return Answer::failure(400, "The basket holds more lines than one order takes.");
  std::string key = std::to_string(*restaurantId) + "|" + order.orderType;
  // Lines the app sends at no cost are free products it claims under an offer; they are checked below.
  std::vector<std::pair<Json, std::int64_t>> claims;
  for (const auto& entry : *carts) {
    if (!entry.is_object()) return Answer::failure(400, "The basket could not be read.");
    auto menuId = whole(entry, "menu_id");
    auto quantity = whole(entry, "quantity");
    if (quantity < 0 || quantity > 999) return Answer::failure(400, "A quantity is out of range.");
    if (quantity == 0) continue;
    auto item = store.record("menu", menuId);
    // Menu records are looked up by id alone, so the owner is compared; otherwise a dish of
    // another restaurant could be ordered here.
    if (!item || whole(*item, "restaurant_id") != *restaurantId || whole(*item, "delete_status") == 1)
      return Answer::failure(400, "An item of the basket is not on this restaurant's menu.");
    // Both prices must be present and 0. The line is only set aside, because whether it is earned
    // depends on the subtotal of the whole basket.
    if (entry.contains("total_price") && entry.contains("menu_price") && money(entry, "total_price") == 0 &&
        money(entry, "menu_price") == 0) {
      claims.emplace_back(*item, quantity);
      continue;
    }
    auto choices = text(entry, "subaddons_name");
    auto unit = unitPrice(*item, choices);
    if (auto* refused = std::get_if<std::string>(&unit)) return Answer::failure(400, *refused);
    auto [each, variant] = std::get<std::pair<double, std::string>>(unit);
    order.subTotal += each * static_cast<double>(quantity);
    order.lines.push_back(Json{{"id", order.lines.size() + 1},
                               {"menu_id", menuId},
                               {"menu_name", text(*item, "menu_name")},
                               {"quantity", quantity},
                               {"menu_price", each},
                               {"total_price", each * static_cast<double>(quantity)},
                               {"subaddons_name", choices},
                               {"varaint", variant},
                               {"restaurant_id", *restaurantId}});
    // Two portions of dish 12 with "Large", delivered by restaurant 7, give
    // "7|delivery|12x2:Large". Line order and the exact text of the choices count, so the same
    // dishes sent in another order give another key.
    key += "|" + std::to_string(menuId) + "x" + std::to_string(quantity) + ":" + choices;
  }
  // Claimed lines are not in order.lines yet, so a basket of free products alone counts as empty.
  if (order.lines.empty()) return Answer::failure(400, "The basket is empty.");
  order.basketKey = key;

  order.tax = order.subTotal * money(r, "restaurant_tax") / 100;
  // Type 0 takes the charge as a percentage of the subtotal, another type as a fixed amount: a
  // charge of 5 on 40 is 2 or 5.
  if (whole(r, delivery ? "servicecharge_delivery" : "servicecharge_picked") == 1)
    order.serviceFee = whole(r, "service_charge_type") == 0 ? order.subTotal * money(r, "service_charge") / 100
                                                            : money(r, "service_charge");
  // A collection order keeps fee and tip at 0, and a tip sent with it is ignored. For delivery, a
  // missing or unreadable tip counts as 0.
  if (delivery) {
    order.deliveryFee = money(r, "deliveryCharges");
    auto tip = pricingNumber(pricingParam(call, "driver_tip")).value_or(0);
    if (tip < 0 || tip > 100) return Answer::failure(400, "The driver tip is out of range.");
    order.tip = tip;
  }
  if (r.contains("surcharges") && r["surcharges"].is_array())
    for (const auto& surcharge : r["surcharges"]) order.surcharges += money(surcharge, "surcharge_amount");

  // Offers follow the day the order is for: a later day's pre-order, otherwise the day it is placed. A day
  // gone by is not the order's.
  const auto today = londonDay(now);
  const auto offerDay = date ? std::optional(std::max(*date, today)) : std::nullopt;
  order.voucherCode = pricingParam(call, "voucher_code");
  if (!order.voucherCode.empty()) {
    auto voucher = findVoucher(store, order.voucherCode, caller, *restaurantId);
    if (!voucher) return Answer::failure(400, "Invalid voucher!!");
    if (auto refused = voucherRefusal(*voucher, order.subTotal, delivery, date, today))
      return Answer::failure(400, *refused);
    if (whole(*voucher, "first_order") == 1 && caller && hasPlacedOrders(store, *caller))
      return Answer::failure(400, "This voucher is for a first order only.");
    if (voucher->value("used", false)) {
      // Spent by an order of the caller still waiting for its payment: placing again takes it over.
      auto spentBy = whole(*voucher, "order_id");
      auto earlier = spentBy ? store.record("order", spentBy) : std::nullopt;
      // Taking over needs a signed-in caller whose own earlier order still exists, is neither paid
      // nor abandoned, and does not pay by "cod" or "Wallet".
      if (!caller || !earlier || whole(*earlier, "customer_id") != *caller || earlier->value("paid", false) ||
          earlier->value("abandoned", false) || text(*earlier, "payment_method") == "cod" ||
          text(*earlier, "payment_method") == "Wallet")
        return Answer::failure(400, "This voucher has already been used.");
      order.voucherTakenFrom = spentBy;
    }
    order.voucherId = whole(*voucher, "id");
    order.voucherOwned = whole(*voucher, "customer_id") != 0;
    order.voucherDiscount = voucherDiscount(*voucher, order.subTotal, order.deliveryFee);
  }
  std::optional<free_products::Grant> grant;
  // With a voucher code there is no grant and no offer, so a claimed free line is then refused
  // below.
  if (order.voucherCode.empty()) {
    // Free products earned win over a discount: an order takes one offer.
    grant = free_products::earnedGrant(store, *restaurantId, order.subTotal, offerDay, delivery);
    if (grant)
      order.eligibleFreeLines = free_products::eligibleLines(store, *grant, *restaurantId);
    else
      std::tie(order.offerDiscount, order.offerPercentage) =
          bestOffer(store, *restaurantId, order.subTotal, offerDay, delivery);
  }
  std::int64_t claimed = 0;
  for (const auto& [item, quantity] : claims) {
    auto menuId = whole(item, "id");
    if (!grant || std::find(grant->productIds.begin(), grant->productIds.end(), menuId) == grant->productIds.end())
      return Answer::failure(400, "A free product is not part of an offer this basket earns.");
    // Quantities add up over all claims: with an allowance of 2, claims of 1 and 2 reach 3 and are
    // refused after the loop.
    claimed += quantity;
    order.lines.push_back(Json{{"id", order.lines.size() + 1},
                               {"menu_id", menuId},
                               {"menu_name", text(item, "menu_name")},
                               {"quantity", quantity},
                               {"menu_price", 0.0},
                               {"total_price", 0.0},
                               {"subaddons_name", ""},
                               {"varaint", ""},
                               {"restaurant_id", *restaurantId}});
    // The "free" prefix keeps a claimed dish apart from the same dish paid for, so the two baskets
    // do not share a key.
    order.basketKey += "|free" + std::to_string(menuId) + "x" + std::to_string(quantity);
  }
  if (grant && claimed > grant->allowance) return Answer::failure(400, "More free products than the offer allows.");
  // Points follow the subtotal before fees and discounts, rounded down: 17.90 earns 17.
  order.points = static_cast<std::int64_t>(std::floor(order.subTotal));
  double total = order.subTotal + order.serviceFee + order.tax + order.tip + order.deliveryFee - order.voucherDiscount -
                 order.offerDiscount + order.surcharges;
  // Discounts can exceed the rest, since a fixed offer is not capped at the subtotal; 8 less 10
  // gives 0, not -2.
  order.grandTotal = std::max(total, 0.0);
  // The amount sent only switches the charity on; the amount itself comes from the site settings
  // and is 0 without them.
  if (pricingNumber(pricingParam(call, "charity_amount")).value_or(0) > 0) {
    auto settings = store.setting("site_settings");
    order.charity = settings ? money(*settings, "charity_amount") : 0;
  }
  return order;
}

bool restaurantAccepts(const Json& restaurant, const std::string& method) { return accepts(restaurant, method); }

// Trims before comparing, so " Card " gives "Stripe". The voucher check in price compares an
// order's payment method with the exact spellings "cod" and "Wallet".
std::string canonicalMethod(const std::string& method) {
  auto lower = lowered(trimmed(method));
  if (lower == "stripe" || lower == "card") return "Stripe";
  if (lower == "apple pay" || lower == "applepay") return "Apple Pay";
  if (lower == "wallet") return "Wallet";
  if (lower == "cod" || lower == "cash") return "cod";
  return lower;
}

// The shift to London time comes before the cut to whole days: in summer 23:30 UTC is already
// 00:30 of the next day there.
std::chrono::sys_days londonDay(std::int64_t utcSeconds) {
  auto local = std::chrono::sys_seconds(std::chrono::seconds(londonLocalSeconds(utcSeconds)));
  return std::chrono::floor<std::chrono::days>(local);
}

}  // namespace standin::order_pricing
