/*
 * Answers the checkout's questions before an order is placed: the times on offer, the ready-made
 * notes, a voucher by its code and the offers a basket earns. Times are worked out as minutes
 * since midnight, from the opening hours in the restaurant's record, and turned into text last.
 * Vouchers and offers are left to order_pricing, and the handlers here only shape its results into
 * answers.
 */
#include <chrono>
#include <cstdio>

#include "service/BasketEndpoints.h"
#include "service/DateFields.h"
#include "service/Endpoints.h"
#include "service/LondonTime.h"
#include "service/OrderPricing.h"

namespace standin {

namespace {

// Serves as the step between slots, the wait after opening and the shortest notice for an order
// today.
constexpr int kSlotMinutes = 30;

// Turns minutes since midnight into a 12-hour label: 0 gives "12:00 AM", 750 gives "12:30 PM" and
// 1110 gives "06:30 PM". The hour wraps at 24, so 1440 reads "12:00 AM" too.
std::string slotLabel(int minutes) {
  char text[16];
  int hour = minutes / 60 % 24;
  std::snprintf(text, sizeof text, "%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minutes % 60,
                hour < 12 ? "AM" : "PM");
  return text;
}

// The slot times of one day for one service, after `notBefore` minutes.
std::string slotsOfDay(const Json& restaurant, const std::string& weekday, bool delivery, int notBefore) {
  // Pickup hours sit in the same record as delivery hours, under the same field names with "pick_"
  // in front.
  std::string prefix = (delivery ? "" : "pick_") + weekday;
  // A field that is missing or not text reads as empty, so a record without a second opening
  // period needs no case of its own.
  auto field = [&](const char* suffix) {
    auto found = restaurant.find(prefix + suffix);
    return found != restaurant.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  // Only the exact text "Close" shuts the day; with no status the opening times decide.
  if (field("_status") == "Close") return "";
  std::string slots;
  for (auto [open, close] :
       {std::pair{"_first_opentime", "_first_closetime"}, std::pair{"_second_opentime", "_second_closetime"}}) {
    auto from = date_fields::clockMinutes(field(open));
    auto to = date_fields::clockMinutes(field(close));
    if (!from || !to) continue;
    // The first slot is one step after opening and closing time itself counts: 17:00 to 18:30
    // gives 17:30, 18:00 and 18:30.
    for (int at = *from + kSlotMinutes; at <= *to; at += kSlotMinutes) {
      if (at < notBefore) continue;
      if (!slots.empty()) slots += ",";
      slots += slotLabel(at);
    }
  }
  return slots;
}

// `now` must already be local seconds. They are treated as if they were UTC, so that flooring to
// days gives local midnight and the remainder gives the local time of day.
Json daySlots(const Json& restaurant, std::chrono::sys_days first, bool delivery, std::int64_t now) {
  auto today = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(now)));
  auto minutesNow = static_cast<int>((now - std::chrono::sys_seconds(today).time_since_epoch().count()) / 60);
  auto forDay = [&](std::chrono::sys_days day) {
    if (day < today) return std::string();
    // At 18:10 the minutes are 1090 and the bound 1120, so with slots on the half hour 18:30
    // (1110) is skipped and 19:00 (1140) comes first. Later days have no bound.
    return slotsOfDay(restaurant, date_fields::weekdayName(day), delivery,
                      day == today ? minutesNow + kSlotMinutes : 0);
  };
  // "today" here means the day asked for, not the current date; a day already past gives an empty
  // text.
  return Json{{"today", forDay(first)},
              {"tomorrow", forDay(first + std::chrono::days(1))},
              {"dayaftertomorrow", forDay(first + std::chrono::days(2))}};
}

// A missing parameter and one that is no id look the same to the caller.
std::optional<std::int64_t> idParam(const Call& call, const char* name) {
  const auto* text = call.param(name);
  return text ? parseId(*text) : std::nullopt;
}

}  // namespace

void registerCheckoutEndpoints(Router& router, ServiceContext& context) {
  // The order times of the restaurant from the given day: "hh:mm a" texts joined by ",".
  router.add("GET", api("restaurants/time-slot"), Access::Anyone, [&context](Call& call) {
    auto id = idParam(call, "restaurant_id");
    auto restaurant = id ? context.store.record("restaurant", *id) : std::nullopt;
    if (!restaurant) return Answer::failure(404, "Restaurant not found.");
    auto day = call.param("date") ? date_fields::dayMonthYear(*call.param("date")) : std::nullopt;
    if (!day) return Answer::failure(422, "The date is written dd-MM-yyyy.");
    // Opening times and the day asked for are the restaurant's own clock's.
    auto now = londonLocalSeconds(context.clock());
    return Answer::ok(Json{{"delivery", daySlots(*restaurant, *day, true, now)},
                           {"pickup", daySlots(*restaurant, *day, false, now)}});
  });
  // The restaurant's ready-made order notes.
  router.add("GET", api("checkout-list"), Access::Anyone, [&context](Call& call) {
    auto id = idParam(call, "restaurant_id");
    if (!id || !context.store.record("restaurant", *id)) return Answer::failure(404, "Restaurant not found.");
    // Starting from an explicit array makes a restaurant without notes answer [] instead of null.
    Json list = Json::array();
    for (auto& extra : context.store.recordsOf("checkout_extra", *id)) list.push_back(extra);
    return Answer::ok(list);
  });
  // One voucher by its code, when the caller may use it at this restaurant.
  router.add("POST", api("vouchers/find/{}"), Access::Anyone, [&context](Call& call) {
    auto id = idParam(call, "restaurant_id");
    // Without a readable restaurant_id the search still runs, with 0 as the restaurant.
    auto voucher = order_pricing::findVoucher(context.store, call.pathValues.at(0), call.caller, id.value_or(0));
    if (!voucher) return Answer::failure(404, "Invalid voucher!!");
    return Answer::ok(*voucher);
  });
  // The offers the basket earns, worked out as an order would be; it changes nothing, so it reads beside others.
  router.add(
      "POST", api("order/offer-check"), Access::Anyone,
      [&context](Call& call) {
        // Pricing gives either a finished refusal, passed on unchanged, or the priced order.
        auto priced = order_pricing::price(context.store, call, call.caller, context.clock());
        if (auto* refused = std::get_if<Answer>(&priced)) return *refused;
        const auto& order = std::get<PricedOrder>(priced);
        return Answer::ok(Json{{"offer_amount", order.offerDiscount},
                               {"offer_percentage", order.offerPercentage},
                               {"order_point", order.points},
                               {"rewardPoint", 0.0},
                               {"rewardPercentage", 0.0},
                               {"applied_offers", Json::array()},
                               {"eligible_offers", order.eligibleFreeLines}});
      },
      Effect::Reads, kBasketBodyBytes);
}

}  // namespace standin
