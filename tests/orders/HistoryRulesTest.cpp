// What the history cards, the review forms and the receipt decide about an order, over tables of orders.
#include <gtest/gtest.h>

#include "orders/OrderHistoryRules.h"
#include "platform/foundation/DateRegion.h"

namespace yumbora::testing {
namespace history_rules_test {

using namespace order_history;

// A rating of 0 stands for an order not yet reviewed, which is what lets a delivered order offer a
// review.
OrderModel orderWith(const std::string& status, std::int64_t rating = 0) {
  OrderModel order;
  order.status = status;
  order.review.rating = rating;
  return order;
}

TEST(HistoryRules, StatusAndListKindDecideTheCardsOutcomeColourAndReview) {
  // Statuses match in any letter case. A failed order reads as "Cancelled" and shows no stars even
  // with a rating of 3. An empty status counts as completed but offers no review. In the dine-in
  // list even a delivered order offers none, so the list's kind outweighs the status there.
  struct Case {
    const char* status;
    std::int64_t rating;
    OrderHistoryType type;
    const char* text;
    const char* color;
    ReviewElement review;
  } cases[] = {
      {"Delivered", 0, OrderHistoryType::orderhistory, "Completed", "AppGreenColor", ReviewElement::addReview},
      {"delivered", 0, OrderHistoryType::orderhistory, "Completed", "AppGreenColor", ReviewElement::addReview},
      {"Collected", 0, OrderHistoryType::orderhistory, "Completed", "AppGreenColor", ReviewElement::addReview},
      {"Delivered", 4, OrderHistoryType::orderhistory, "Completed", "AppGreenColor", ReviewElement::stars},
      {"Cancelled", 0, OrderHistoryType::orderhistory, "Cancelled", "MainColor", ReviewElement::none},
      {"CANCELLED", 0, OrderHistoryType::orderhistory, "Cancelled", "MainColor", ReviewElement::none},
      {"Rejected", 0, OrderHistoryType::orderhistory, "Rejected", "MainColor", ReviewElement::none},
      {"failed", 0, OrderHistoryType::orderhistory, "Cancelled", "MainColor", ReviewElement::none},
      {"Failed", 3, OrderHistoryType::orderhistory, "Cancelled", "MainColor", ReviewElement::none},
      {"", 0, OrderHistoryType::orderhistory, "Completed", "AppGreenColor", ReviewElement::none},
      // A booking is built on an empty order: it offers no review.
      {"", 0, OrderHistoryType::dineorderhistroy, "Completed", "AppGreenColor", ReviewElement::none},
      {"Delivered", 0, OrderHistoryType::dineorderhistroy, "Completed", "AppGreenColor", ReviewElement::none},
  };
  for (const auto& c : cases) {
    auto outcome = pastCardOutcome(orderWith(c.status, c.rating), c.type);
    EXPECT_EQ(outcome.text, c.text) << c.status;
    EXPECT_EQ(outcome.colorName, c.color) << c.status;
    EXPECT_EQ(outcome.review, c.review) << c.status << " " << c.rating;
  }
}

TEST(HistoryRules, ReorderStopsAtTheRestaurantThenAsksAboutTheBasket) {
  // Arguments run delivery, pickup, status, online. The id 7 is what a basket is matched against.
  auto restaurant = [](const char* delivery, const char* pickup, const char* status, const char* online) {
    RestaurantDetailModel r;
    r.id = 7;
    r.restaurantDelivery = delivery;
    r.restaurantPickup = pickup;
    r.restaurantStatus = status;
    r.online = online;
    return r;
  };
  // One basket belongs to the restaurant built above, with id 7, and the other to a different one,
  // with id 9.
  const BasketState empty{}, same{false, 7}, other{false, 9};
  // The restaurant is judged before the basket: a closed one stops the reorder even with its own
  // basket, and an offline one even with another's. Delivery or pickup alone is enough to go on,
  // but neither counts as closed. An empty online value is treated like "no".
  struct Case {
    const char* name;
    RestaurantDetailModel restaurant;
    BasketState basket;
    ReorderStep step;
  } cases[] = {
      {"open, empty basket", restaurant("yes", "yes", "open", "yes"), empty, ReorderStep::openMenu},
      {"collection only", restaurant("No", "yes", "open", "YES"), empty, ReorderStep::openMenu},
      {"neither way", restaurant("NO", "no", "open", "yes"), empty, ReorderStep::restaurantClosed},
      {"closed in capitals", restaurant("yes", "yes", "CLOSED", "yes"), same, ReorderStep::restaurantClosed},
      {"offline", restaurant("yes", "yes", "open", "no"), empty, ReorderStep::notAcceptingOrders},
      {"online unknown", restaurant("yes", "yes", "open", ""), other, ReorderStep::notAcceptingOrders},
      {"same restaurant's basket", restaurant("yes", "yes", "open", "yes"), same, ReorderStep::replaceSameBasket},
      {"another restaurant's basket", restaurant("yes", "yes", "open", "yes"), other, ReorderStep::replaceOtherBasket},
  };
  for (const auto& c : cases) EXPECT_EQ(reorderStep(c.restaurant, c.basket), c.step) << c.name;
}

TEST(HistoryRules, AReviewNeedsStarsAndAComment) {
  // A rating of 1 passes and 0.5 does not, so part of a star is not enough. The comment is not
  // trimmed: a single blank counts as one, while an empty text is refused.
  struct Case {
    double rating;
    const char* comment;
    bool sent;
  } cases[] = {
      {4, "Lovely", true}, {1, " ", true}, {5, "", false}, {0, "Lovely", false}, {0.5, "Lovely", false}, {0, "", false},
  };
  for (const auto& c : cases) {
    // No refusal means the review may be sent. The same message serves for missing stars, a
    // missing comment or both.
    auto refusal = reviewRefusal(c.rating, c.comment);
    EXPECT_EQ(!refusal.has_value(), c.sent) << c.rating << " '" << c.comment << "'";
    if (refusal) EXPECT_EQ(*refusal, "Please enter rating and order instructions.");
  }
}

// The receipt's bill over a table of orders: every amount of the total has its row, and the total is what was
// charged (the grand total and the charity).
TEST(HistoryRules, TheBillsRowsAndItsOneTotalAgree) {
  struct Case {
    const char* name;
    // Sets the amounts on a fresh order, so whatever a case does not name keeps the model's
    // default and must produce no row.
    std::function<void(OrderModel&)> fill;
    // Compared as a whole, so a missing, extra or misplaced row fails. Deductions carry the minus
    // before the pound sign, followed by a word joiner that keeps a line from breaking between the
    // two. A negative fee instead prints as "£-2.00".
    std::vector<std::pair<std::string, std::string>> rows;
    const char* total;
  } cases[] = {
      {"nothing but the lines",
       [](OrderModel& o) { o.SubTotal = o.GrandTotal = 12.5; },
       {{"Subtotal", "£12.50"}},
       "£12.50"},
      {"every charge",
       [](OrderModel& o) {
         o.SubTotal = 20, o.ServiceCharge = 0.5, o.DeliveryFee = 2.5, o.driverTip = 1, o.charity = 0.25;
         o.taxAmount = 1.2, o.voucherAmount = 3, o.voucherCode = "SAVE3";
         // The grand total leaves the charity out: 20 + 0.5 + 2.5 + 1 + 1.2 - 3 = 22.20. The
         // bill's total adds the 0.25 and shows £22.45.
         o.GrandTotal = 20 + 0.5 + 2.5 + 1 + 1.2 - 3;
       },
       {{"Subtotal", "£20.00"},
        {"Service charge", "£0.50"},
        {"Delivery fee", "£2.50"},
        {"Driver tip", "£1.00"},
        {"Discount", "Voucher Applied (SAVE3): -\u2060£3.00"},
        {"Gratuity", "£0.25"},
        {"Restaurant Tax", "£1.20"}},
       "£22.45"},
      {"a voucher without its code",
       [](OrderModel& o) { o.SubTotal = 10, o.voucherAmount = 3, o.GrandTotal = 7; },
       {{"Subtotal", "£10.00"}, {"Discount", "-\u2060£3.00"}},
       "£7.00"},
      {"an offer",
       [](OrderModel& o) { o.SubTotal = 30, o.OfferPrice = 3, o.offerPercentage = 10, o.GrandTotal = 27; },
       {{"Subtotal", "£30.00"}, {"Offer", "Offer Applied (10% Off): -\u2060£3.00"}},
       "£27.00"},
      {"surcharges",
       [](OrderModel& o) {
         o.SubTotal = 8;
         // Each surcharge gets its own object, and its name becomes the label of its row. With the
         // subtotal the bill comes to 8 + 0.5 + 1 = 9.50.
         for (auto [name, amount] : {std::pair{"Packaging", 0.5}, std::pair{"Small order", 1.0}}) {
           auto s = std::make_shared<SurchargeModel>();
           s->surchargeName = name, s->surchargeAmount = amount;
           o.surcharges.push_back(s);
         }
         o.GrandTotal = 9.5;
       },
       {{"Subtotal", "£8.00"}, {"Packaging", "£0.50"}, {"Small order", "£1.00"}},
       "£9.50"},
      {"paid partly with wallet credit",
       [](OrderModel& o) { o.SubTotal = 15, o.DeliveryFee = 2, o.walletAmount = 5, o.GrandTotal = 17; },
       {{"Subtotal", "£15.00"}, {"Delivery fee", "£2.00"}},
       "£17.00"},
      {"a negative fee keeps its row",
       [](OrderModel& o) { o.SubTotal = 10, o.DeliveryFee = -2, o.GrandTotal = 8; },
       {{"Subtotal", "£10.00"}, {"Delivery fee", "£-2.00"}},
       "£8.00"},
  };
  for (const auto& c : cases) {
    OrderModel order;
    c.fill(order);
    std::vector<std::pair<std::string, std::string>> rows;
    // Reduced to pairs of label and amount so that a case's rows can be compared in one step. The
    // total is not among them and is checked separately.
    for (const auto& row : billRows(order)) rows.emplace_back(row.label, row.amount);
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(totalBillRow(order).amount, c.total) << c.name;
  }
}

// The collection capsule's distance: the service's when it sends one, else the straight line from where the diner
// is to the restaurant, else none at all rather than a restaurant at no distance.
TEST(HistoryRules, TheCollectionDistanceIsTheServicesOrMeasuredFromTheDiner) {
  // The place and the distance sit on the restaurant of the order's line, not on the order. A
  // distance of 0 stands for none sent by the service, so the measured one is used instead.
  auto orderAt = [](double distance, std::string latitude, std::string longitude) {
    auto line = std::make_shared<UserCartModel>();
    line->restaurant.id = 3;
    line->restaurant.distance = distance;
    line->restaurant.latitude = std::move(latitude);
    line->restaurant.longlitude = std::move(longitude);
    OrderModel order;
    order.arrCarts.push_back(line);
    return order;
  };
  // Coordinates are text, which lets a case leave them empty.
  auto at = [](std::string latitude, std::string longitude) {
    auto address = std::make_shared<AddressModel>();
    address->latitude = std::move(latitude);
    address->longitude = std::move(longitude);
    return address;
  };
  // A tenth of a degree of latitude is about 11.12 km, a degree being roughly 111.2 km. A measured
  // distance of zero is still shown, as "0.00 km", unlike a zero from the service. "53.8N" must
  // not be read as 53.8: a coordinate that is not wholly a number gives no distance.
  struct Case {
    const char* name;
    OrderModel order;
    std::shared_ptr<AddressModel> current;
    std::optional<std::string> text;
  } cases[] = {
      {"the service's", orderAt(1.5, "53.8", "-1.55"), nullptr, "1.50 km"},
      {"the service's before a measured one", orderAt(12.345678, "53.8", "-1.55"), at("53.9", "-1.55"), "12.35 km"},
      {"a tenth of a degree north", orderAt(0, "53.8", "-1.55"), at("53.9", "-1.55"), "11.12 km"},
      {"the diner at the door", orderAt(0, "53.8", "-1.55"), at("53.8", "-1.55"), "0.00 km"},
      {"no current address", orderAt(0, "53.8", "-1.55"), nullptr, std::nullopt},
      {"a current address without a place", orderAt(0, "53.8", "-1.55"), at("", ""), std::nullopt},
      {"a restaurant without a place", orderAt(0, "53.8N", "-1.55"), at("53.9", "-1.55"), std::nullopt},
      {"an order without lines", OrderModel{}, at("53.9", "-1.55"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(distanceText(c.order, c.current), c.text) << c.name;
}

TEST(HistoryRules, DatesReadFromTheServicesTimeStamps) {
  // London keeps UTC in early March, so the stamp ending in Z falls on the same day there.
  platform::foundation::ScopedDeviceRegion region("en_GB", "Europe/London");
  // The day keeps two digits before its ending, and 12 takes "th" although 22 takes "nd". A
  // fraction of a second may be present or absent. A date without a time is enough for the review
  // form but not for the card or the receipt. For a stamp it cannot read, the review form gives an
  // empty text where the other two give no value.
  struct Case {
    const char* created;
    std::optional<std::string> card;
    std::optional<std::string> receipt;
    const char* review;
  } cases[] = {
      {"2024-03-05T18:30:00.000000Z", "05th Mar 2024", "05th Mar 2024", "05/03/2024"},
      {"2024-03-01T18:05:00", "01st Mar 2024", "01st Mar 2024", "01/03/2024"},
      // The receipt reads only the letter T; the cards read a blank in its place too.
      {"2024-03-22 19:00:00", "22nd Mar 2024", std::nullopt, "22/03/2024"},
      {"2024-03-12T10:00:00", "12th Mar 2024", "12th Mar 2024", "12/03/2024"},
      {"2024-03-05", std::nullopt, std::nullopt, "05/03/2024"},
      {"05/03/2024", std::nullopt, std::nullopt, ""},
      {"", std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ordinalDateText(c.created), c.card) << c.created;
    EXPECT_EQ(reviewDateText(c.created), c.review) << c.created;
    OrderModel order;
    // The date is taken from the order's first line, so the order needs one before its stamp can
    // be set.
    order.arrCarts.push_back(std::make_shared<UserCartModel>());
    order.arrCarts.back()->created = c.created;
    EXPECT_EQ(firstLineDate(order), c.card) << c.created;
    EXPECT_EQ(receiptLineDate(order), c.receipt) << c.created;
  }
  // There is no first line to read, and the answer must be no date.
  EXPECT_EQ(receiptLineDate(OrderModel{}), std::nullopt) << "an order without lines";
}

TEST(HistoryRules, ABookingWithoutADateShowsItsTableAndGuests) {
  DineInOrderModel booking;
  booking.table.number = "5";
  booking.table.floorName = "First Floor";
  booking.noGuest = 4;
  // No date is set on the booking, so the text is built from the table's number, its floor and, on
  // a second line, the number of guests.
  EXPECT_EQ(bookingDateText(booking), "5 First Floor\nTotla Guest4");
  for (int quantity : {2, 3}) {
    auto product = std::make_shared<OrderProductModel>();
    product->quantity = quantity;
    booking.arrProducts.push_back(product);
  }
  // A third product with its quantity left unset adds nothing. The count is the sum of the
  // quantities, 2 + 3 = 5, and not the number of products, which is 3.
  booking.arrProducts.push_back(std::make_shared<OrderProductModel>());
  EXPECT_EQ(itemCount(booking), 5);
}

TEST(HistoryRules, TheEmptyListNamesItsTabAndKind) {
  // The first argument picks the tab, false for active and true for completed, and the second
  // picks the wording for orders or dine-in.
  EXPECT_EQ(emptyListText(false, OrderHistoryType::orderhistory), "Seems like you don't have any Active Orders.");
  EXPECT_EQ(emptyListText(true, OrderHistoryType::orderhistory), "Seems like you don't have any Completed Orders.");
  EXPECT_EQ(emptyListText(true, OrderHistoryType::dineorderhistroy),
            "Seems like you don't have any Completed Dine In History.");
}

}  // namespace history_rules_test
}  // namespace yumbora::testing
