/*
 * Derives what the tracking screen says about an order: status colours and icons, estimate,
 * timeline position, price rows, payment sentence and address. The functions depend only on their
 * arguments, and the two step tables are built once and then shared. Some status and type tests
 * ignore letter case while others need the exact spelling, so check which kind a function uses
 * before passing it a new value.
 */
#include "orders/OrderTrackingRules.h"

#include <cmath>

#include "discovery/MapDirections.h"
#include "models/MoneyText.h"
#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/Text.h"

namespace yumbora::order_tracking {

namespace {

std::optional<std::int64_t> trackingWholeDecimal(std::string_view text) {
  return platform::foundation::parseInteger(text);
}

}  // namespace

bool isFailed(std::string_view status) { return platform::foundation::text::lowercased(status) == "failed"; }
bool isPending(std::string_view status) { return platform::foundation::text::lowercased(status) == "pending"; }
// Letter case counts: "Delivered" matches and "delivered" does not. The card colour, estimate
// title and main line follow this test, while statusIconName lowers the text first.
bool isDeliveredExactly(std::string_view status) { return status == "Delivered"; }

std::string statusCardColorName(std::string_view status) {
  return isDeliveredExactly(status) ? "AppGreenColor" : "primaryBlue";
}

std::string statusIconName(std::string_view status) {
  return platform::foundation::text::lowercased(status) == "delivered" ? "ic_orderTrackRatingLeave" : "ic_timer";
}

std::string rejectionText(const OrderModel& order) { return "Order Rejected Due to " + order.failedReason; }

std::optional<std::string> estimateTitle(const OrderModel& order) {
  // Pending is tested first, so an order not yet accepted has no title whatever its type. Pickup
  // comes next, which keeps the title "Delivered" for orders that are not collected.
  if (isPending(order.status)) return std::nullopt;
  if (order.orderType == "pickup") return "Estimated Collection Time";
  if (isDeliveredExactly(order.status)) return "Delivered";
  return "Estimated Delivery Time";
}

std::string estimateMainLine(const OrderModel& order) {
  if (isDeliveredExactly(order.status)) return "Enjoy your food!";
  if (isPending(order.status)) return "Waiting for restaurant to accept order";
  return order.preparation;
}

// Steps count from 0, in the order of deliverySteps. "Delivered" gives 4, one past the last of the
// four steps, and a status not named here stays at 0.
int deliveryStepIndex(std::string_view status) {
  if (status == "Accepted") return 1;
  if (status == "Waiting" || status == "Driver Accepted") return 2;
  if (status == "Delivered") return 4;
  return 0;
}

// Collection has three steps, so "Delivered" gives 3, again one past the last. "Driver Accepted"
// has no place here and falls to 0.
int collectionStepIndex(std::string_view status) {
  if (status == "Accepted") return 1;
  if (status == "Waiting") return 2;
  if (status == "Delivered") return 3;
  return 0;
}

Timeline timelineOf(const OrderModel& order) {
  // Failure is tested before the type, so a failed order shows no timeline. After that, any type
  // other than exactly "delivery" gets the collection one.
  if (isFailed(order.status)) return Timeline::none;
  return order.orderType == "delivery" ? Timeline::delivery : Timeline::collection;
}

// The same sum as chargedTotal in the order history; change both together or the two screens
// disagree.
double orderTotal(const OrderModel& order) { return order.GrandTotal + order.charity; }

// The yumbora:: prefix is needed: without it the name would find this very function, which would
// call itself without end.
std::string moneyText(double amount) { return yumbora::moneyText(amount); }

std::vector<PriceRow> priceRows(const OrderModel& order) {
  std::vector<PriceRow> rows{{"Subtotal", order.SubTotal}};
  // The list sets the order of the rows, and those at 0 are dropped. Amounts stay numbers here,
  // unlike the finished texts of billRows.
  for (const PriceRow& row :
       {PriceRow{"Service Fees", order.ServiceCharge}, PriceRow{"Delivery fee", order.DeliveryFee},
        PriceRow{"Driver tip", order.driverTip}, PriceRow{"Discount", order.voucherAmount},
        PriceRow{"Gratuity", order.charity}, PriceRow{"Tax", order.taxAmount}})
    if (row.amount != 0) rows.push_back(row);
  return rows;
}

PriceRow totalRow(const OrderModel& order) { return {"Total", orderTotal(order)}; }

std::optional<std::string> pointsLine(const OrderModel& order) {
  if (order.orderpoint.empty()) return std::nullopt;
  return "You will earn " + order.orderpoint + " points";
}

std::string paymentSentence(const OrderModel& order) {
  const auto method = platform::foundation::text::lowercased(order.paymentMethod);
  if (method == "stripe") {
    const std::string card = order.cardDetails.id != 0 ? "Card No: " + order.cardDetails.cardNumber : "";
    // With a known card, walletAmount 0 gives "Card No: ... was charged"; any other amount gives
    // "was paid via Card No: ...".
    return order.walletAmount == 0 ? card + " was charged" : "was paid via " + card;
  }
  if (method == "wallet") return "was paid via Yumbora Credit";
  if (method == "cod") return "Cash Payment Unpaid";
  return "";
}

// Adds up units, not lines, and skips null lines: quantities 2 and 1 give "3 Items".
std::string itemCountText(const OrderModel& order) {
  std::int64_t count = 0;
  for (const auto& line : order.arrCarts)
    if (line) count += line->itemQuauntity;
  return std::to_string(count) + " Items";
}

std::optional<std::string> lineDateText(const OrderModel& order, std::string_view separator) {
  if (order.arrCarts.empty() || !order.arrCarts.front()) return std::nullopt;
  std::string created = order.arrCarts.front()->created;
  // The pattern below takes no fraction, so "2024-03-05T18:30:00.000000Z" is cut to
  // "2024-03-05T18:30:00". A text without a dot stays whole.
  created = created.substr(0, created.find('.'));
  auto date = platform::foundation::DateFormatter("yyyy-MM-dd'T'HH:mm:ss").date(created);
  // When the date does not read, the delivery time is dropped with it.
  if (!date) return std::nullopt;
  auto day = platform::foundation::DateFormatter(ordinalDateFormat(*date)).string(*date);
  return day + std::string(separator) + order.deliveryTime + " ";
}

std::string timeHeading(const OrderModel& order) {
  return order.orderType == "delivery" ? "Delivery Time" : "Collection Time";
}

std::string addressHeading(const OrderModel& order) {
  return order.orderType == "delivery" ? "Delivery Address" : "Collection Address";
}

std::string addressLine(const OrderModel& order, const RestaurantDetailModel& restaurant) {
  return platform::foundation::text::lowercased(order.orderType) == "pickup" ? restaurant.address : order.address;
}

bool showsMap(const OrderModel& order) { return order.orderType == "pickup"; }

double coordinateValue(std::string_view text) {
  auto value = platform::foundation::parseDouble(text);
  // Text that is not a finite number becomes 0, so callers cannot tell it from a real coordinate
  // of 0.
  return value && std::isfinite(*value) ? *value : 0;
}

std::optional<std::string> directionsLink(const std::string& mapsSite, const std::shared_ptr<AddressModel>& current,
                                          const RestaurantDetailModel& restaurant) {
  if (!current) return std::nullopt;
  // Each part is encoded on its own, which leaves the comma and ampersand between them as
  // separators. The start is a pair of coordinates, the destination the restaurant's address text.
  return "http://" + mapsSite + "/?saddr=" + queryComponent(current->latitude) + "," +
         queryComponent(current->longitude) + "&daddr=" + queryComponent(restaurant.address);
}

std::optional<std::int64_t> notifiedOrderId(std::string_view object) { return trackingWholeDecimal(object); }

RestaurantDetailModel shownRestaurant(const RestaurantDetailModel& openedWith, const OrderModel& order) {
  // The order's restaurant steps in only when the screen was opened without one: ids 0 and 7 show
  // 7, ids 5 and 7 show 5.
  if (openedWith.id == 0 && order.restaurant.id != 0) return order.restaurant;
  return openedWith;
}

const StepTexts& deliverySteps() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const StepTexts steps{
      {"Order Received", "Preparing Order", "On the way", "Delivered"},
      {"Please wait for the restaurant to confirm & accept your order.",
       "Your order has been accepted and is now being prepared.",
       "Your order has been packed & has left the restaurant.",
       "Your order has been delivered, enjoy your food and don\u2019t forget to leave a review!"},
      {"ic_orderReceived", "ic_preparingorder", "ic_orderonway", "ic_deliverd"}};
  return steps;
}

const StepTexts& collectionSteps() {
  static const StepTexts steps{{"Order placed", "Your order has been accepted", "Order is collected"},
                               {deliverySteps().descriptions.begin(), deliverySteps().descriptions.begin() + 3},
                               {"ic_orderReceived", "ic_preparingorder", "ic_orderonway"}};
  return steps;
}

}  // namespace yumbora::order_tracking
