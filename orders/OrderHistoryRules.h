#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AddressRecords.h"
#include "models/DineInRecords.h"
#include "models/OrderHistoryType.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"

// What the order history, the review screens and the receipt show of an order, decided apart from drawing it.
namespace yumbora::order_history {

// How an order that is over ended, by its status text in any letter case.
enum class OrderEnd { handedOver, cancelled, rejected, failed, other };
OrderEnd orderEndOf(std::string_view status);

// What a past-order or booking card shows in its outcome row and offers in its action row.
enum class ReviewElement { addReview, stars, none };
struct PastCardOutcome {
  std::string text;
  std::string colorName;
  ReviewElement review = ReviewElement::none;
};
PastCardOutcome pastCardOutcome(const OrderModel& order, OrderHistoryType type);

// The items count of a card: units over the lines, not lines.
std::int64_t itemCount(const OrderModel& order);
std::int64_t itemCount(const DineInOrderModel& order);
std::string itemsText(std::int64_t count);

// A service time stamp ("2024-03-05T18:30:00.000000Z") as "05th Mar 2024"; nothing when it does not read.
std::optional<std::string> ordinalDateText(std::string_view created);
// The first line's date of an order card, or nothing.
std::optional<std::string> firstLineDate(const OrderModel& order);
// The same on the receipt, which reads only the form with the letter T: a blank in its place gives no date.
std::optional<std::string> receiptLineDate(const OrderModel& order);
// A booking's date, or its table and guests when the date does not read.
std::string bookingDateText(const DineInOrderModel& booking);

// The empty list's sentence.
std::string emptyListText(bool previous, OrderHistoryType type);

// Reorder from a past order, over the restaurant's state and the basket's.
enum class ReorderStep {
  openMenu,            // basket empty: the order's lines go in and its menu opens
  restaurantClosed,    // no delivery and no collection, or closed
  notAcceptingOrders,  // open but not taking online orders
  replaceSameBasket,   // the basket holds this restaurant's lines
  replaceOtherBasket,  // the basket holds another restaurant's lines
};
struct BasketState {
  bool empty = true;
  std::int64_t restaurantId = 0;
};
ReorderStep reorderStep(const RestaurantDetailModel& restaurant, const BasketState& basket);

// The review forms: the message of a refused submission, or nothing when it may be sent.
inline constexpr const char* kReviewIncomplete = "Please enter rating and order instructions.";
std::optional<std::string> reviewRefusal(double rating, const std::string& comment);

// A review's date on the reviews list ("05/03/2024"), from "2024-03-05T18:30:00", "2024-03-05 18:30:00" or
// "2024-03-05"; empty when it does not read.
std::string reviewDateText(std::string_view created);
// The message between opening quotation marks, or nothing for an empty message.
std::optional<std::string> reviewMessageText(const ReviewModel& review);

// The receipt's restaurant: that of the first line, or the empty record without lines.
RestaurantDetailModel receiptRestaurant(const OrderModel& order);
bool isCollection(const OrderModel& order);
// What was charged: the grand total and the charity, as the payment card says.
double chargedTotal(const OrderModel& order);

// U+2060: no line break on either side of it, and nothing drawn.
inline constexpr const char* kWordJoiner = "\u2060";

struct BillRow {
  std::string label;
  std::string amount;
};
// The receipt's rows above the divider, in order, each only when its amount is not 0; the rows and the Total
// below agree: every amount the total holds has its row.
std::vector<BillRow> billRows(const OrderModel& order);
BillRow totalBillRow(const OrderModel& order);

// The failure block shows for a failed or rejected order, in any letter case.
bool showsFailure(const OrderModel& order);
std::optional<std::string> earnedPointsLine(const OrderModel& order);
// The capsule's distance ("1.50 km"): the service's, or where it sends none (0), the straight line from where
// the diner is to the restaurant; nothing when either place is unknown.
std::optional<std::string> distanceText(const OrderModel& order, const std::shared_ptr<AddressModel>& diner);
// The receipt draws its map only for a restaurant it knows the place of.
bool showsReceiptMap(const OrderModel& order);

}  // namespace yumbora::order_history
