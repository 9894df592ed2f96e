/*
 * Checks the rules that turn an order into what the tracking screen says, without a screen or a
 * service. Orders are built in memory, mostly from tables with one row per combination, and handed
 * to free functions that return texts, names, steps or flags. The tables fix where upper and lower
 * case matter and where they do not, which differs from rule to rule, and what comes out for empty
 * or malformed values. Money, dates, map links, notified ids and the choice of restaurant each
 * have a test of their own.
 */
#include <gtest/gtest.h>

#include "orders/OrderTrackingRules.h"

namespace yumbora {
namespace tracking_rules_test {

using namespace order_tracking;

// The preparation time is the same for each order, so "18:45" as the main line shows that the
// estimate was used and not one of the fixed sentences.
OrderModel orderWith(std::string status, std::string type) {
  OrderModel order;
  order.status = std::move(status);
  order.orderType = std::move(type);
  order.preparation = "18:45";
  return order;
}

TEST(TrackingRules, StatusAndOrderTypeChooseBannerCardEstimateTimelineAndReview) {
  struct Case {
    const char* status;
    const char* type;
    bool banner;
    const char* colour;
    const char* icon;
    std::optional<std::string> title;
    std::string mainLine;
    Timeline timeline;
    // Compared only with the step function of the timeline shown. For a failed order there is no
    // timeline, and the 0 in its row is not read.
    int reached;  // of the timeline shown
    bool review;
  };
  // Pending and failed are recognised in either case, but "Delivered" counts only as written for
  // the colour, the main line and the review; "delivered" still gets the leaf icon. The order type
  // is just as strict for the timeline: "Delivery" gets the collection steps, although its title
  // still reads "Delivered".
  const Case cases[] = {
      {"", "", false, "primaryBlue", "ic_timer", "Estimated Delivery Time", "18:45", Timeline::collection, 0, false},
      {"Pending", "delivery", false, "primaryBlue", "ic_timer", std::nullopt, "Waiting for restaurant to accept order",
       Timeline::delivery, 0, false},
      {"PENDING", "pickup", false, "primaryBlue", "ic_timer", std::nullopt, "Waiting for restaurant to accept order",
       Timeline::collection, 0, false},
      {"Accepted", "delivery", false, "primaryBlue", "ic_timer", "Estimated Delivery Time", "18:45", Timeline::delivery,
       1, false},
      {"Waiting", "pickup", false, "primaryBlue", "ic_timer", "Estimated Collection Time", "18:45",
       Timeline::collection, 2, false},
      // On the way, not delivered.
      {"Driver Accepted", "delivery", false, "primaryBlue", "ic_timer", "Estimated Delivery Time", "18:45",
       Timeline::delivery, 2, false},
      {"Driver Accepted", "pickup", false, "primaryBlue", "ic_timer", "Estimated Collection Time", "18:45",
       Timeline::collection, 0, false},
      {"Delivered", "delivery", false, "AppGreenColor", "ic_orderTrackRatingLeave", "Delivered", "Enjoy your food!",
       Timeline::delivery, 4, true},
      {"Delivered", "pickup", false, "AppGreenColor", "ic_orderTrackRatingLeave", "Estimated Collection Time",
       "Enjoy your food!", Timeline::collection, 3, true},
      {"delivered", "delivery", false, "primaryBlue", "ic_orderTrackRatingLeave", "Estimated Delivery Time", "18:45",
       Timeline::delivery, 0, false},
      {"Delivered", "Delivery", false, "AppGreenColor", "ic_orderTrackRatingLeave", "Delivered", "Enjoy your food!",
       Timeline::collection, 3, true},
      {"failed", "delivery", true, "primaryBlue", "ic_timer", "Estimated Delivery Time", "18:45", Timeline::none, 0,
       false},
      {"FAILED", "pickup", true, "primaryBlue", "ic_timer", "Estimated Collection Time", "18:45", Timeline::none, 0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " / " + c.type);
    const auto order = orderWith(c.status, c.type);
    EXPECT_EQ(isFailed(order.status), c.banner);
    EXPECT_EQ(statusCardColorName(order.status), c.colour);
    EXPECT_EQ(statusIconName(order.status), c.icon);
    EXPECT_EQ(estimateTitle(order), c.title);
    EXPECT_EQ(estimateMainLine(order), c.mainLine);
    EXPECT_EQ(timelineOf(order), c.timeline);
    // The same status can mean different steps: "Driver Accepted" is step 2 of a delivery but 0 of
    // a collection, so each index is checked against its own timeline.
    if (c.timeline == Timeline::delivery) EXPECT_EQ(deliveryStepIndex(order.status), c.reached);
    if (c.timeline == Timeline::collection) EXPECT_EQ(collectionStepIndex(order.status), c.reached);
    EXPECT_EQ(isDeliveredExactly(order.status), c.review);
  }
  OrderModel failed = orderWith("failed", "delivery");
  // Without a reason the sentence ends after its trailing space, and a reason is simply appended.
  EXPECT_EQ(rejectionText(failed), "Order Rejected Due to ");
  failed.failedReason = "Closed early";
  EXPECT_EQ(rejectionText(failed), "Order Rejected Due to Closed early");
}

TEST(TrackingRules, PaymentSentenceOverMethodCardAndWalletCredit) {
  struct Case {
    const char* method;
    std::int64_t cardId;
    double wallet;
    const char* sentence;
  };
  // The method is matched without regard to case but not trimmed, so " stripe" gives no sentence.
  // A wallet amount other than 0, even -1, changes "was charged" to "was paid via". A card id of 0
  // leaves the number out although one is set, which is why " was charged" starts with a space.
  for (const auto& c :
       {Case{"Stripe", 12, 0, "Card No: 4242 was charged"}, Case{"STRIPE", 12, 5, "was paid via Card No: 4242"},
        Case{"stripe", 0, 0, " was charged"}, Case{"stripe", 0, 5, "was paid via "},
        Case{"stripe", 12, -1, "was paid via Card No: 4242"}, Case{"Wallet", 12, 0, "was paid via Yumbora Credit"},
        Case{"WALLET", 0, 9, "was paid via Yumbora Credit"}, Case{"COD", 0, 0, "Cash Payment Unpaid"},
        Case{"Cod", 12, 3, "Cash Payment Unpaid"}, Case{"Apple Pay", 12, 0, ""}, Case{" stripe", 12, 0, ""},
        Case{"", 0, 0, ""}}) {
    OrderModel order;
    order.paymentMethod = c.method;
    order.cardDetails.id = c.cardId;
    order.cardDetails.cardNumber = "4242";
    order.walletAmount = c.wallet;
    EXPECT_EQ(paymentSentence(order), c.sentence) << c.method << " " << c.cardId << " " << c.wallet;
  }
}

TEST(TrackingRules, BreakdownRowsShowOnlyWhatTheOrderChargedAndOneTotalWithCharity) {
  OrderModel order;
  // The lambda holds the order by reference, so each call lists the rows for the order as it
  // stands then. The total is added last, from its own function.
  auto labels = [&] {
    std::vector<std::string> seen;
    for (const auto& row : priceRows(order)) seen.push_back(row.label + " " + moneyText(row.amount));
    seen.push_back(totalRow(order).label + " " + moneyText(totalRow(order).amount));
    return seen;
  };
  // An order without amounts still shows its subtotal and total; the other rows need an amount
  // other than 0.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Subtotal \u00a30.00", "Total \u00a30.00"}));
  order.SubTotal = 20;
  order.ServiceCharge = 0.5;
  // Not 0, so the row appears, yet it prints as £0.00: the test for showing a row looks at the
  // amount before rounding.
  order.DeliveryFee = 0.004;
  order.driverTip = 2;
  // A negative amount counts as charged too, and its sign is printed after the pound sign.
  order.voucherAmount = -3;
  order.charity = 1;
  // Rounded to two places and printed without a thousands separator, as 1234.57.
  order.taxAmount = 1234.567;
  // The charity of 1 is added on top of this, so the total shown is 24.50 + 1.00 = 25.50.
  order.GrandTotal = 24.5;
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"Subtotal \u00a320.00", "Service Fees \u00a30.50", "Delivery fee \u00a30.00",
                                      "Driver tip \u00a32.00", "Discount \u00a3-3.00", "Gratuity \u00a31.00",
                                      "Tax \u00a31234.57", "Total \u00a325.50"}));
  EXPECT_EQ(moneyText(orderTotal(order)), "\u00a325.50") << "the summary and the payment box show the same total";

  // Without points there is no line at all. The points are text and are repeated as given, so "0"
  // still earns a line and "12.5" keeps its fraction.
  EXPECT_EQ(pointsLine(order), std::nullopt);
  for (const char* points : {"0", "25", "12.5"}) {
    order.orderpoint = points;
    EXPECT_EQ(pointsLine(order), "You will earn " + std::string(points) + " points");
  }
}

TEST(TrackingRules, LineDatesCountsAndTheTimeAndAddressCard) {
  OrderModel order;
  EXPECT_EQ(itemCountText(order), "0 Items");
  EXPECT_EQ(lineDateText(order, " | "), std::nullopt);
  // The count adds up quantities, 2 + 3 = 5, not lines. The date comes from the first line, so the
  // unreadable one on the second does no harm.
  for (auto [quantity, created] : {std::pair{2, "2024-03-02T18:05:00.000000Z"}, std::pair{3, "garbage"}}) {
    auto line = std::make_shared<UserCartModel>();
    line->itemQuauntity = quantity;
    line->created = created;
    order.arrCarts.push_back(line);
  }
  order.deliveryTime = "18:45";
  EXPECT_EQ(itemCountText(order), "5 Items");
  // The text ends in a space after the time, and only the separator between date and time changes
  // with the argument.
  EXPECT_EQ(lineDateText(order, " | "), "02nd Mar 2024 | 18:45 ");
  EXPECT_EQ(lineDateText(order, ", "), "02nd Mar 2024, 18:45 ");
  // The day has two digits and its ordinal ending: 1 gives 01st, 22 gives 22nd, but 13 gives 13th
  // although it ends in 3. Fractions of a second may be there or not.
  for (auto [created, day] :
       {std::pair{"2024-05-01T09:30:00", "01st May 2024"}, std::pair{"2024-05-13T09:30:00", "13th May 2024"},
        std::pair{"2024-05-22T09:30:00.5", "22nd May 2024"}}) {
    order.arrCarts.front()->created = created;
    EXPECT_EQ(lineDateText(order, ", "), std::string(day) + ", 18:45 ");
  }
  // A space in place of the T, or no text, cannot be read as a date, and then the whole line is
  // left out, delivery time included.
  for (const char* broken : {"2024-03-02 18:05:00", ""}) {
    order.arrCarts.front()->created = broken;
    EXPECT_EQ(lineDateText(order, ", "), std::nullopt) << broken;
  }

  RestaurantDetailModel restaurant;
  restaurant.address = "1 Mill Lane";
  order.address = "9 Oak Road";
  struct Case {
    const char* type;
    const char* time;
    const char* addressTitle;
    const char* address;
    bool map;
  };
  // The headings need exactly "delivery" and the map exactly "pickup", while the address accepts
  // "Pickup" as well. Other types, the empty one included, get collection headings over the
  // order's own address.
  for (const auto& c : {Case{"delivery", "Delivery Time", "Delivery Address", "9 Oak Road", false},
                        Case{"pickup", "Collection Time", "Collection Address", "1 Mill Lane", true},
                        Case{"Pickup", "Collection Time", "Collection Address", "1 Mill Lane", false},
                        Case{"Delivery", "Collection Time", "Collection Address", "9 Oak Road", false},
                        Case{"", "Collection Time", "Collection Address", "9 Oak Road", false}}) {
    order.orderType = c.type;
    EXPECT_EQ(timeHeading(order), c.time) << c.type;
    EXPECT_EQ(addressHeading(order), c.addressTitle) << c.type;
    EXPECT_EQ(addressLine(order, restaurant), c.address) << c.type;
    EXPECT_EQ(showsMap(order), c.map) << c.type;
  }
  // The whole text must be a finite number. "1.5x" is not cut down to 1.5 but gives 0, as do "inf"
  // and the empty text.
  for (auto [text, value] : {std::pair{"52.4862", 52.4862}, std::pair{"-1.8904", -1.8904}, std::pair{"", 0.0},
                             std::pair{"abc", 0.0}, std::pair{"1.5x", 0.0}, std::pair{"inf", 0.0}})
    EXPECT_EQ(coordinateValue(text), value) << text;
}

TEST(TrackingRules, DirectionsEncodeEachValueSoAnAmpersandStaysInTheAddress) {
  RestaurantDetailModel restaurant;
  restaurant.address = "1 High St";
  // Directions need a starting point, so without a current address there is no link.
  EXPECT_EQ(directionsLink("maps.example", nullptr, restaurant), std::nullopt);
  auto current = std::make_shared<AddressModel>();
  current->latitude = "52.58";
  current->longitude = "-1.98";
  EXPECT_EQ(directionsLink("maps.example", current, restaurant),
            "http://maps.example/?saddr=52.58,-1.98&daddr=1%20High%20St");
  // An unencoded & would end the address and start a new parameter. It becomes %26 and the =
  // becomes %3D, while the commas stay as they are.
  restaurant.address = "Fish & Chips, 2 Quay=Side";
  EXPECT_EQ(directionsLink("maps.example", current, restaurant),
            "http://maps.example/?saddr=52.58,-1.98&daddr=Fish%20%26%20Chips,%202%20Quay%3DSide");
}

TEST(TrackingRules, NotifiedIdsAreWholeDecimalNumbers) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> id;
  };
  // A sign may lead, but the text must be a number from its first character to its last: " 12" and
  // "12a" both give nothing. Twenty nines exceed the largest 64-bit value, 9223372036854775807,
  // and are refused rather than cut.
  for (const auto& c :
       {Case{"123", 123}, Case{"+123", 123}, Case{"-7", -7}, Case{"", std::nullopt}, Case{"12a", std::nullopt},
        Case{" 12", std::nullopt}, Case{"1.5", std::nullopt}, Case{"1-2", std::nullopt},
        Case{"99999999999999999999", std::nullopt}, Case{"YUM5046", std::nullopt}}) {
    EXPECT_EQ(notifiedOrderId(c.text), c.id) << c.text;
  }
}

TEST(TrackingRules, OpenedFromAPushTheRestaurantIsTheOrdersOwn) {
  RestaurantDetailModel opened;
  OrderModel order;
  order.restaurant.id = 10;
  order.restaurant.restaurantName = "Pizza Yard";
  // The opened restaurant has no id yet, so the one that came with the order is shown.
  EXPECT_EQ(shownRestaurant(opened, order).restaurantName, "Pizza Yard");
  // Once the opened restaurant has an id of its own it wins, even though the order names another
  // one.
  opened.id = 11;
  opened.restaurantName = "Noodle Bar";
  EXPECT_EQ(shownRestaurant(opened, order).restaurantName, "Noodle Bar");
  EXPECT_EQ(shownRestaurant({}, OrderModel{}).id, 0) << "before the order arrives";
}

}  // namespace tracking_rules_test
}  // namespace yumbora
