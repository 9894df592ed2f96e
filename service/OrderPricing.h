#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "service/Answer.h"
#include "service/Call.h"
#include "service/Store.h"

namespace standin {

// What an order costs, worked out from the service's own menu prices, fees, vouchers, offers and
// charity; the amounts the app sends are only compared with it.
struct PricedOrder {
  Json restaurant;
  std::string orderType;       // "delivery" or "pickup"
  Json lines = Json::array();  // as the order keeps them ("cart_view")
  std::string basketKey;       // the basket's content, for finding the same basket again
  double subTotal = 0;
  double serviceFee = 0;
  double tax = 0;
  double deliveryFee = 0;
  double tip = 0;
  double surcharges = 0;
  double voucherDiscount = 0;
  std::string voucherCode;
  std::int64_t voucherId = 0;
  bool voucherOwned = false;          // one diner's own voucher, spent by the order
  std::int64_t voucherTakenFrom = 0;  // the unpaid order that spent it before, if any
  double offerDiscount = 0;
  double offerPercentage = 0;
  double grandTotal = 0;  // without the charity, never below 0
  double charity = 0;
  std::int64_t points = 0;
  // The products the basket may take free under the offer it earns (basket lines at no cost), if any.
  Json eligibleFreeLines = Json::array();
};

namespace order_pricing {

// The most lines one basket takes: far more dishes than one table orders, and a bound on what each read of
// the order costs, as every line is answered with its restaurant.
inline constexpr std::size_t kMostBasketLines = 100;

// "carts" as the app sends it: percent-encoded JSON (or plain JSON).
std::optional<Json> readCarts(const std::string& text);

// The order the parameters describe, or the refusal (400 with the reason, 404 for an unknown
// restaurant). `caller` may be absent (the offer check of a signed-out diner).
std::variant<PricedOrder, Answer> price(Store& store, const Call& call, std::optional<std::int64_t> caller,
                                        std::int64_t now);

// The best of the restaurant's offers for a subtotal on a day (none: a day no offer of a weekday or of dates
// takes) and service: its amount and percentage (0 for a fixed amount).
std::pair<double, double> bestOffer(Store& store, std::int64_t restaurantId, double subTotal,
                                    std::optional<std::chrono::sys_days> day, bool delivery);

// Why a voucher does not apply, if it does not. `date` is the day the order is for (none when none was given),
// `today` the restaurants' day now; a day rule needs a date, today or later.
std::optional<std::string> voucherRefusal(const Json& voucher, double subTotal, bool delivery,
                                          std::optional<std::chrono::sys_days> date, std::chrono::sys_days today);
double voucherDiscount(const Json& voucher, double subTotal, double deliveryFee);
// The voucher with this code that the caller may use: the caller's own or a restaurant's.
std::optional<Json> findVoucher(Store& store, const std::string& code, std::optional<std::int64_t> caller,
                                std::int64_t restaurantId);

// The one spelling of a payment method every rule uses: "Stripe" (also "card"), "Apple Pay", "Wallet",
// "cod" (also "cash"), whatever the case; any other name lower-cased, which no restaurant takes.
std::string canonicalMethod(const std::string& method);

// The restaurants' day at `utcSeconds`.
std::chrono::sys_days londonDay(std::int64_t utcSeconds);

// Whether the restaurant takes this payment method here ("Stripe" and "Card", "cod" and "Cash" are one).
bool restaurantAccepts(const Json& restaurant, const std::string& method);

}  // namespace order_pricing

}  // namespace standin
