/*
 * Turns order, booking, restaurant and review records into the texts, rows and choices that the
 * history, review and receipt screens show. Every function works from its arguments alone and
 * keeps nothing between calls, so they can be called in any order. Status decisions on past orders
 * start at orderEndOf, service dates end in ordinalDateOf, and bill amounts go through
 * historyMoney. What cannot be shown comes back as nothing or as an empty text or record, which
 * leaves the caller to drop the element.
 */
#include "orders/OrderHistoryRules.h"

#include <cmath>

#include "network/DateTextHelpers.h"
#include "orders/OrderTrackingRules.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"
#include "platform/maps/OfflineDirectionsBackend.h"

namespace yumbora::order_history {

using platform::maps::LocationCoordinate;

namespace {

std::string lowerHistoryText(std::string_view text) { return platform::foundation::text::lowercased(text); }

// Borrows the tracking screen's formatter, so an amount reads the same in the history and while
// the order is under way.
std::string historyMoney(double amount) { return order_tracking::moneyText(amount); }

// A discount's amount with its minus sign: a word joiner holds the sign to the amount, so a line never breaks
// between them.
std::string takenOffText(double amount) { return "-" + std::string(kWordJoiner) + historyMoney(amount); }

// "2024-03-05 18:30:00" reads as "2024-03-05T18:30:00": the service writes some time stamps with a blank.
std::string withDateTimeSeparator(std::string text) {
  // Index 10 is the place right after the ten characters of yyyy-MM-dd. The size is tested first,
  // so a bare date or shorter text is returned unchanged.
  if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
  return text;
}

}  // namespace

// Matches the whole word after lowering it, so "DELIVERED" and "Collected" both count as
// handedOver. An empty or unknown status becomes other, which callers must handle.
OrderEnd orderEndOf(std::string_view status) {
  const auto lower = lowerHistoryText(status);
  if (lower == "delivered" || lower == "collected") return OrderEnd::handedOver;
  if (lower == "cancelled") return OrderEnd::cancelled;
  if (lower == "rejected") return OrderEnd::rejected;
  if (lower == "failed") return OrderEnd::failed;
  return OrderEnd::other;
}

PastCardOutcome pastCardOutcome(const OrderModel& order, OrderHistoryType type) {
  // A booking is settled before the order is looked at, so its card ignores whatever order record
  // is passed along.
  if (type == OrderHistoryType::dineorderhistroy) return {"Completed", "AppGreenColor", ReviewElement::none};
  // A rating of 0 stands for an order not yet reviewed.
  const bool reviewed = order.review.rating != 0;
  switch (orderEndOf(order.status)) {
    case OrderEnd::failed:
    case OrderEnd::cancelled:
      return {"Cancelled", "MainColor", ReviewElement::none};
    case OrderEnd::rejected:
      return {"Rejected", "MainColor", ReviewElement::none};
    case OrderEnd::handedOver:
      return {"Completed", "AppGreenColor", reviewed ? ReviewElement::stars : ReviewElement::addReview};
    case OrderEnd::other:
      break;
  }
  // A status that orderEndOf does not know still reads Completed, but Add Review is not offered:
  // rating 4 gives stars, rating 0 gives none.
  return {"Completed", "AppGreenColor", reviewed ? ReviewElement::stars : ReviewElement::none};
}

// Lines are pointers and may be null; those are skipped. Two lines with quantities 2 and 3 give 5.
std::int64_t itemCount(const OrderModel& order) {
  std::int64_t count = 0;
  for (const auto& line : order.arrCarts)
    if (line) count += line->itemQuauntity;
  return count;
}

// A product's quantity is optional, and a product without one adds nothing to the count.
std::int64_t itemCount(const DineInOrderModel& order) {
  std::int64_t count = 0;
  for (const auto& product : order.arrProducts)
    if (product && product->quantity) count += *product->quantity;
  return count;
}

std::string itemsText(std::int64_t count) { return std::to_string(count) + " items"; }

namespace {

std::optional<std::string> ordinalDateOf(std::string kept) {
  // The pattern has no place for fractions of a second, so callers cut the stamp with
  // beforeFirstDot before it gets here.
  auto date = platform::foundation::DateFormatter("yyyy-MM-dd'T'HH:mm:ss").date(kept);
  if (!date) return std::nullopt;
  // The output format is itself made from the date, so it has to be worked out anew for each one.
  return dateString(*date, ordinalDateFormat(*date));
}

// Without a dot, find returns npos and substr then keeps the whole text.
std::string beforeFirstDot(std::string_view text) { return std::string(text.substr(0, text.find('.'))); }

}  // namespace

std::optional<std::string> ordinalDateText(std::string_view created) {
  return ordinalDateOf(withDateTimeSeparator(beforeFirstDot(created)));
}

std::optional<std::string> firstLineDate(const OrderModel& order) {
  // Only the first slot is looked at: when it is null there is no date, even if later lines have
  // one.
  if (order.arrCarts.empty() || !order.arrCarts.front()) return std::nullopt;
  return ordinalDateText(order.arrCarts.front()->created);
}

std::optional<std::string> receiptLineDate(const OrderModel& order) {
  if (order.arrCarts.empty() || !order.arrCarts.front()) return std::nullopt;
  return ordinalDateOf(beforeFirstDot(order.arrCarts.front()->created));
}

std::string bookingDateText(const DineInOrderModel& booking) {
  if (auto date = ordinalDateText(booking.deliveryDate)) return *date;
  return booking.table.number + " " + booking.table.floorName + "\nTotla Guest" + std::to_string(booking.noGuest);
}

std::string emptyListText(bool previous, OrderHistoryType type) {
  return std::string("Seems like you don't have any ") + (previous ? "Completed" : "Active") +
         (type == OrderHistoryType::dineorderhistroy ? " Dine In History." : " Orders.");
}

// The restaurant is judged before the basket, so the diner is not asked to replace a basket for a
// restaurant that cannot take the order.
ReorderStep reorderStep(const RestaurantDetailModel& restaurant, const BasketState& basket) {
  // Both texts must say "no": a restaurant that only delivers, or one with an empty field, gets
  // past this test.
  const bool noHandOver =
      lowerHistoryText(restaurant.restaurantDelivery) == "no" && lowerHistoryText(restaurant.restaurantPickup) == "no";
  if (noHandOver || lowerHistoryText(restaurant.restaurantStatus) == "closed") return ReorderStep::restaurantClosed;
  // Here only "yes" lets the order through, so an empty field counts as not accepting.
  if (lowerHistoryText(restaurant.online) != "yes") return ReorderStep::notAcceptingOrders;
  // Emptiness comes before the id comparison, since restaurantId has no meaning for an empty
  // basket.
  if (basket.empty) return ReorderStep::openMenu;
  return basket.restaurantId == restaurant.id ? ReorderStep::replaceSameBasket : ReorderStep::replaceOtherBasket;
}

std::optional<std::string> reviewRefusal(double rating, const std::string& comment) {
  // Written as a negated >= so that a NaN rating is refused as well. A rating of 0.5 is refused,
  // and 1 with a comment passes.
  if (!(rating >= 1) || comment.empty()) return std::string(kReviewIncomplete);
  return std::nullopt;
}

std::string reviewDateText(std::string_view created) {
  const auto cut = created.find_first_of("T ");
  const std::string_view day = cut == std::string_view::npos ? created : created.substr(0, cut);
  return convertDate(day, "yyyy-MM-dd", "dd/MM/yyyy").value_or("");
}

std::optional<std::string> reviewMessageText(const ReviewModel& review) {
  if (review.message.empty()) return std::nullopt;
  return "\u201C" + review.message + "\u201C";
}

RestaurantDetailModel receiptRestaurant(const OrderModel& order) {
  if (order.arrCarts.empty() || !order.arrCarts.front()) return {};
  return order.arrCarts.front()->restaurant;
}

bool isCollection(const OrderModel& order) { return order.orderType == "pickup"; }

// GrandTotal does not include the charity: 20 with a charity of 1 makes 21. billRows lists that
// same charity as Gratuity.
double chargedTotal(const OrderModel& order) { return order.GrandTotal + order.charity; }

// Subtotal is put in outright and so stays even at 0; the other rows appear only for a non-zero
// amount.
std::vector<BillRow> billRows(const OrderModel& order) {
  std::vector<BillRow> rows{{"Subtotal", historyMoney(order.SubTotal)}};
  auto add = [&rows](const char* label, double amount) {
    if (amount != 0) rows.push_back({label, historyMoney(amount)});
  };
  add("Service charge", order.ServiceCharge);
  add("Delivery fee", order.DeliveryFee);
  add("Driver tip", order.driverTip);
  // Discount and Offer bypass add because their amounts need the minus sign from takenOffText. The
  // voucher code goes into the amount text, while the label stays the same.
  if (order.voucherAmount != 0) {
    const std::string taken = takenOffText(order.voucherAmount);
    rows.push_back(
        {"Discount", order.voucherCode.empty()
                         ? taken
                         : platform::foundation::format("Voucher Applied (%@): ", order.voucherCode) + taken});
  }
  if (order.OfferPrice != 0) {
    const std::string taken = takenOffText(order.OfferPrice);
    // With offerPercentage 10 the amount starts "Offer Applied (10% Off): "; with 0 only the
    // amount taken off is shown.
    rows.push_back(
        {"Offer", order.offerPercentage != 0
                      ? platform::foundation::format("Offer Applied (%.0f%% Off): ", order.offerPercentage) + taken
                      : taken});
  }
  for (const auto& surcharge : order.surcharges)
    if (surcharge && surcharge->surchargeAmount != 0)
      rows.push_back({surcharge->surchargeName, historyMoney(surcharge->surchargeAmount)});
  add("Gratuity", order.charity);
  add("Restaurant Tax", order.taxAmount);
  return rows;
}

BillRow totalBillRow(const OrderModel& order) { return {"Total", historyMoney(chargedTotal(order))}; }

bool showsFailure(const OrderModel& order) {
  const auto end = orderEndOf(order.status);
  // A cancelled order gets no failure block, although pastCardOutcome gives failed and cancelled
  // the same card.
  return end == OrderEnd::failed || end == OrderEnd::rejected;
}

std::optional<std::string> earnedPointsLine(const OrderModel& order) {
  if (order.orderpoint.empty()) return std::nullopt;
  return "You've earned " + order.orderpoint + " points";
}

std::optional<std::string> distanceText(const OrderModel& order, const std::shared_ptr<AddressModel>& diner) {
  const auto restaurant = receiptRestaurant(order);
  double kilometres = restaurant.distance;
  // The diner's place is needed only when the service sent 0; otherwise a null diner makes no
  // difference.
  if (kilometres == 0) {
    auto place = [](std::string_view latitude, std::string_view longitude) -> std::optional<LocationCoordinate> {
      const auto lat = platform::foundation::parseDouble(latitude);
      const auto lng = platform::foundation::parseDouble(longitude);
      // Both halves must read as finite numbers, or NaN or infinity would end up in the printed
      // distance.
      if (!lat || !lng || !std::isfinite(*lat) || !std::isfinite(*lng)) return std::nullopt;
      return LocationCoordinate{*lat, *lng};
    };
    const auto from = diner ? place(diner->latitude, diner->longitude) : std::nullopt;
    const auto to = place(restaurant.latitude, restaurant.longlitude);
    if (!from || !to) return std::nullopt;
    // The division turns metres into kilometres: 1500 becomes 1.5 and prints as "1.50 km".
    kilometres = platform::maps::OfflineDirectionsBackend::greatCircleDistance(*from, *to) / 1000;
  }
  return platform::foundation::format("%.2f km", kilometres);
}

bool showsReceiptMap(const OrderModel& order) { return receiptRestaurant(order).id != 0; }

}  // namespace yumbora::order_history
