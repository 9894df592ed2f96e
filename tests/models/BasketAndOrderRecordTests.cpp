/*
 * Checks how basket lines, checkouts and orders are read from JSON, how a basket line is built
 * from a menu item, and which fields exist only in memory. The three records treat bad nested data
 * differently: a basket line swaps it for a default, a checkout empties the list concerned, and an
 * order fails as a whole. In the decoding tables a row marked true must fail, and a row marked
 * false has a check for the decoded record. Round trips through encodeRecord and decodeRecord show
 * which fields are never stored.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "models/BasketRecords.h"
#include "models/OrderRecords.h"
#include "tests/models/RecordCases.h"

namespace yumbora {
namespace basket_and_order_record_tests {

using tests::runDecodeCases;

// A nested member that is missing, null or broken leaves a default object. The default restaurant
// is recognised by its status "0", and originalMenu is never left null in these cases.
TEST(UserCartModel, NestedMembersNeverFailTheLine) {
  runDecodeCases<UserCartModel>({
      {R"({"id": 9})", false,
       [](const UserCartModel& line) {
         EXPECT_EQ(line.id, 9);
         EXPECT_EQ(line.restaurant.status, "0");
         ASSERT_NE(line.originalMenu, nullptr);
         EXPECT_TRUE(line.originalMenu->isQuantityChanged);
       }},
      {R"({"restaurant": null, "originalMenu": "x"})", false,
       [](const UserCartModel& line) {
         EXPECT_EQ(line.restaurant.status, "0");
         EXPECT_NE(line.originalMenu, nullptr);
       }},
      {R"({"restaurant": 5})", false, [](const UserCartModel& line) { EXPECT_EQ(line.restaurant.status, "0"); }},
      {R"({"restaurant": {"business": "broken", "id": 3}})", false,
       [](const UserCartModel& line) { EXPECT_EQ(line.restaurant.id, 0); }},
      // Members read before the failing one are not kept: the whole restaurant is the default one.
      {R"({"restaurant": {"restaurant_name": "Half", "status": "1", "restaurant_timing": {"pick_monday_status": "1"},
           "table": {"number": "4"}, "promotions": 5}})",
       false,
       [](const UserCartModel& line) {
         EXPECT_EQ(line.restaurant.restaurantName, "");
         EXPECT_EQ(line.restaurant.status, "0");
         EXPECT_EQ(line.restaurant.pickTimeList.mondayStatus, "");
         EXPECT_EQ(line.restaurant.table.number, "");
       }},
      // A dropped member inside a kept restaurant is the default one too.
      {R"({"restaurant": {"restaurant_name": "Kept", "table": {"number": "4", "table_status": 7}}})", false,
       [](const UserCartModel& line) {
         // The number "4" is valid, but the 7 in table_status makes the table fail as a unit, so
         // the number is lost too, while the restaurant around it is kept.
         EXPECT_EQ(line.restaurant.restaurantName, "Kept");
         EXPECT_EQ(line.restaurant.table.number, "");
       }},
  });
}

// Builds a menu item with a single variant in its list. It leaves selectedVaraint and the item's
// own prices at their defaults, so a line made from it has to work out its price from the list.
RestaurantMenuModel menuWithVariant(double variantPrice, double percentage, std::int64_t quantity) {
  RestaurantMenuModel menu;
  auto variant = std::make_shared<VaraintModel>();
  variant->price = variantPrice;
  menu.arrVariant.push_back(variant);
  menu.productPercentage = percentage;
  menu.quantity = quantity;
  return menu;
}

// With a variant at 10, 20 percent off and a quantity of 3, the item price is 10 - 2 = 8 and the
// total 8 * 3 = 24. Without a variant or prices both come out as 0.
TEST(UserCartModel, LineFromMenuItemPrices) {
  struct Case {
    RestaurantMenuModel menu;
    double itemPrice;
    double totalPrice;
  };
  // Has the same variant as the first case, but also prices of its own. These are taken as they
  // are, so the line shows 6.25 and 12.5 instead of 8 and 24.
  RestaurantMenuModel priced = menuWithVariant(10, 20, 3);
  priced.totalPrice = 12.5;
  priced.itemPrice = 6.25;
  const Case cases[] = {
      {menuWithVariant(10, 20, 3), 8.0, 24.0},   {menuWithVariant(10, 0, 3), 10.0, 30.0},
      {menuWithVariant(10, -20, 1), 10.0, 10.0},  // only a positive percentage is taken off
      {RestaurantMenuModel{}, 0.0, 0.0},         {priced, 6.25, 12.5},
  };
  for (const auto& c : cases) {
    UserCartModel line(c.menu, false);
    EXPECT_DOUBLE_EQ(line.itemPrice, c.itemPrice);
    EXPECT_DOUBLE_EQ(line.totalPrice, c.totalPrice);
  }
}

TEST(UserCartModel, LineFromMenuItemTextsAndIds) {
  RestaurantMenuModel menu;
  menu.id = 5;
  menu.menuId = 50;
  menu.menuName = "Pizza";
  menu.quantity = 2;
  menu.addonPrice = 1.5;
  menu.type = "veg";
  menu.imageURL = "p.png";
  EXPECT_EQ(UserCartModel(menu, false).itemId, 5);
  // The second argument decides which id the line refers to: false takes the item's id, 5, and
  // true its menuId, 50.
  EXPECT_EQ(UserCartModel(menu, true).itemId, 50);

  menu.selectedVaraint = std::make_shared<VaraintModel>();
  menu.selectedVaraint->name = "Large";
  UserCartModel plain(menu, false);
  // The text joins the variant's name and the add-ons with a comma and no space. If one of them is
  // absent the comma goes too: "Large" alone, "Large,Olives" for both, "Olives" without a variant.
  EXPECT_EQ(plain.formatedAddon, "Large");
  EXPECT_EQ(plain.varaint, "Large");
  menu.formatedAddon = "Olives";
  UserCartModel withAddOns(menu, false);
  EXPECT_EQ(withAddOns.formatedAddon, "Large,Olives");
  EXPECT_EQ(withAddOns.itemName, "Pizza");
  EXPECT_EQ(withAddOns.itemQuauntity, 2);
  EXPECT_EQ(withAddOns.addOnPrice, 1.5);
  EXPECT_EQ(withAddOns.itemType, "veg");
  EXPECT_EQ(withAddOns.imageURL, "p.png");
  EXPECT_EQ(withAddOns.id, 0);
  EXPECT_EQ(withAddOns.restaurant.status, "0");
  // The line does not keep the menu item it was built from: originalMenu is a default one with id
  // 0, not 5.
  EXPECT_EQ(withAddOns.originalMenu->id, 0);

  menu.selectedVaraint = nullptr;
  EXPECT_EQ(UserCartModel(menu, false).varaint, "");
  EXPECT_EQ(UserCartModel(menu, false).formatedAddon, "Olives");
}

TEST(UserCartModel, LinesAreEqualByIdAndLocalStateIsNotStored) {
  RestaurantMenuModel soup, salad;
  soup.id = 1;
  salad.id = 2;
  UserCartModel a(soup, false), b(salad, false);
  // The lines come from different items, but a new line has id 0, so these two are equal. Code
  // that looks a line up by equality cannot tell apart lines without an id.
  EXPECT_TRUE(a == b);
  // The hash has to follow the same rule as equality, or the set would hold both lines.
  EXPECT_EQ(std::unordered_set<UserCartModel>({a, b}).size(), 1u);
  a.offerQty = 3;
  a.isSelected = true;
  auto back = decodeRecord<UserCartModel>(encodeRecord(a));
  // offerQty and isSelected are lost in the round trip, so they must be set again after loading.
  EXPECT_EQ(back.offerQty, 0);
  EXPECT_FALSE(back.isSelected);
}

// Only a JSON true sets a flag; the number 1 and the text "true" both read as false.
TEST(CheckoutModel, FlagsAreJsonTrueOrFalseOnly) {
  runDecodeCases<CheckoutModel>({
      {R"({})", false, [](const CheckoutModel& c) { EXPECT_FALSE(c.isDeliveryMode); }},
      {R"({"isDeliveryMode": 1, "isOfferApplied": "true"})", false,
       [](const CheckoutModel& c) {
         EXPECT_FALSE(c.isDeliveryMode);
         EXPECT_FALSE(c.isOfferApplied);
       }},
      {R"({"isDeliveryMode": true, "isCharityApplied": true})", false,
       [](const CheckoutModel& c) {
         EXPECT_TRUE(c.isDeliveryMode);
         EXPECT_TRUE(c.isCharityApplied);
       }},
      {R"({"arrUserCarts": [{"id": 1}, {"id": 2}, null], "arrSuggestion": [{"id": 3}]})", false,
       [](const CheckoutModel& c) {
         // The null empties the whole cart list, including the two valid lines before it, but the
         // suggestions are read on their own and stay.
         EXPECT_TRUE(c.arrUserCarts.empty());
         EXPECT_EQ(c.arrSuggestion.size(), 1u);
       }},
      {R"({"subTotal": "12.5", "grandTotal": "twelve", "serviceFee": true})", false,
       [](const CheckoutModel& c) {
         // Amounts accept numeric text. Other text gives 0, and so does true, which an order's
         // grand total would read as 1.
         EXPECT_EQ(c.subTotal, 12.5f);
         EXPECT_EQ(c.grandTotal, 0.0f);
         EXPECT_EQ(c.serviceFee, 0.0f);
       }},
  });
  CheckoutModel fresh;
  // A new checkout starts in delivery mode, whereas one decoded from {} does not: a missing flag
  // reads as false.
  EXPECT_TRUE(fresh.isDeliveryMode);
  fresh.walletAmount = 4.0f;
  fresh.isWalletSelected = true;
  fresh.connect = 2;
  auto back = decodeRecord<CheckoutModel>(encodeRecord(fresh));
  EXPECT_TRUE(back.isDeliveryMode);
  // The wallet amount is optional and comes back without a value, which is not the same as an
  // amount of 0.
  EXPECT_EQ(back.walletAmount, std::nullopt);
  EXPECT_FALSE(back.isWalletSelected);
  EXPECT_EQ(back.connect, 0);
  // Compares the written text, so the order of the keys, name before id, is part of what is
  // checked.
  EXPECT_EQ(encodeRecord(DietaryModel{3, "Vegan"}).dump(), R"({"name":"Vegan","id":3})");
}

// For an order, null or an empty list stands for an absent nested record and gives the default. A
// text, a number or a list with a bad element fails the order, even when it sits deeper, as in the
// restaurant's promotions.
TEST(OrderModel, NestedMembersFailTheOrder) {
  runDecodeCases<OrderModel>({
      {R"({})", false,
       [](const OrderModel& o) {
         EXPECT_EQ(o.restaurant.status, "0");
         EXPECT_EQ(o.review.userData.id, 0);
         EXPECT_EQ(o.cardDetails, CardModel{});
         EXPECT_FALSE(o.isPrevious);
       }},
      {R"({"restaurant": null, "cart_view": null})", false,
       [](const OrderModel& o) {
         EXPECT_EQ(o.restaurant.status, "0");
         EXPECT_TRUE(o.arrCarts.empty());
       }},
      {R"({"reviews": "great"})", true},
      {R"({"reviews": {"user": []}})", false, [](const OrderModel& o) { EXPECT_EQ(o.review.userData.id, 0); }},
      {R"({"reviews": {"user": "x"}})", true},
      {R"({"cart_view": [{"id": 1}, 5]})", true},
      {R"({"card_view": 7})", true},
      {R"({"surcharges": [null]})", true},
      {R"({"restaurant": {"promotions": [1]}})", true},
      // the service's PHP-style empty object
      {R"({"reviews": [], "card_view": [], "restaurant": []})", false,
       [](const OrderModel& o) { EXPECT_EQ(o.restaurant.status, "0"); }},
      {R"({"order_grand_total": "12.50", "id": "17", "no_of_guest": 3.9, "order_point": 25, "table_no": false,
           "final_review": 4, "finalreview": 4})",
       false,
       [](const OrderModel& o) {
         EXPECT_EQ(o.GrandTotal, 12.5);
         EXPECT_EQ(o.id, 17);
         EXPECT_EQ(o.noOfGuest, 3);
         EXPECT_EQ(o.orderpoint, "25");
         EXPECT_EQ(o.tableNo, "false");
         // Neither "final_review" nor "finalreview" is a key of the order, so the 4 is ignored and
         // the field stays 0.
         EXPECT_EQ(o.finalReview, 0.0);
       }},
      {R"({"order_grand_total": true})", false, [](const OrderModel& o) { EXPECT_EQ(o.GrandTotal, 1.0); }},
  });
}

TEST(OrderModel, DefaultOrderEncodesAllKeysAndNeverIsPrevious) {
  OrderModel order;
  order.isPrevious = true;
  Json encoded = encodeRecord(order);
  // Counts the keys of a default order, so adding or removing a stored member means changing this
  // number; the 22 for the review's user works the same way.
  EXPECT_EQ(encoded.size(), 38u);
  // Empty lists are written as [], not left out or written as null.
  EXPECT_EQ(encoded["cart_view"], Json::array());
  EXPECT_EQ(encoded["surcharges"], Json::array());
  EXPECT_TRUE(encoded["card_view"].is_object());
  EXPECT_EQ(encoded["reviews"]["user"].size(), 22u);
  EXPECT_EQ(encoded["restaurant"]["status"], "0");
  EXPECT_FALSE(decodeRecord<OrderModel>(encoded).isPrevious);
}

}  // namespace basket_and_order_record_tests
}  // namespace yumbora
