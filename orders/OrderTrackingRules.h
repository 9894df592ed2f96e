#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/AddressRecords.h"
#include "models/OrderRecords.h"
#include "models/RestaurantRecords.h"

// What the order-tracking screen shows of an order, decided apart from drawing it.
namespace yumbora::order_tracking {

// Status texts as the service sends them; only "failed" and "pending" are compared ignoring case.
bool isFailed(std::string_view status);
bool isPending(std::string_view status);
bool isDeliveredExactly(std::string_view status);

// The status card: "AppGreenColor" for "Delivered", "primaryBlue" otherwise; the icon.
std::string statusCardColorName(std::string_view status);
std::string statusIconName(std::string_view status);
// "Order Rejected Due to " and the reason.
std::string rejectionText(const OrderModel& order);
// The estimate block: the title line (none while pending) and the main line.
std::optional<std::string> estimateTitle(const OrderModel& order);
std::string estimateMainLine(const OrderModel& order);

// The reached step of the timelines (delivery 0-4, collection 0-3). "Driver Accepted" on a delivery order has
// it on the way, not delivered.
int deliveryStepIndex(std::string_view status);
int collectionStepIndex(std::string_view status);
// Which timeline: none for a failed order, delivery for "delivery" exactly, collection for anything else.
enum class Timeline { none, delivery, collection };
Timeline timelineOf(const OrderModel& order);

// The one amount the screen shows for the order: its grand total and its charity.
double orderTotal(const OrderModel& order);
// "£" and the amount with two decimals; a negative amount keeps its sign after the "£".
std::string moneyText(double amount);

struct PriceRow {
  std::string label;
  double amount = 0;
};
// The bill's rows above and the total row below the divider.
std::vector<PriceRow> priceRows(const OrderModel& order);
PriceRow totalRow(const OrderModel& order);
// "You will earn N points", or nothing without points.
std::optional<std::string> pointsLine(const OrderModel& order);
// How the order was paid: over the payment method, the card and the wallet credit.
std::string paymentSentence(const OrderModel& order);

// The summary's count ("5 Items") and the first line's date with the delivery time, or nothing when the
// first line's "created" does not read as a date. `separator` is " | " in the summary and ", " in the details.
std::string itemCountText(const OrderModel& order);
std::optional<std::string> lineDateText(const OrderModel& order, std::string_view separator);

// The time-and-address card.
std::string timeHeading(const OrderModel& order);
std::string addressHeading(const OrderModel& order);
std::string addressLine(const OrderModel& order, const RestaurantDetailModel& restaurant);
bool showsMap(const OrderModel& order);
// A coordinate text read as a number; 0 when it is not wholly one.
double coordinateValue(std::string_view text);

// The directions link from the diner's current address to the restaurant's address, each value encoded on
// its own so that an "&" in an address stays in it; nothing without a current address.
std::optional<std::string> directionsLink(const std::string& mapsSite, const std::shared_ptr<AddressModel>& current,
                                          const RestaurantDetailModel& restaurant);

// The id an order notification names: decimal text (optional sign); nothing for anything else.
std::optional<std::int64_t> notifiedOrderId(std::string_view object);

// The restaurant the screen shows: the one it was opened with, or, opened from a push with the empty record,
// the order's own once it has arrived.
RestaurantDetailModel shownRestaurant(const RestaurantDetailModel& openedWith, const OrderModel& order);

// The fixed step texts of the two timelines.
struct StepTexts {
  std::vector<std::string> titles, descriptions, images;
};
const StepTexts& deliverySteps();
const StepTexts& collectionSteps();

}  // namespace yumbora::order_tracking
