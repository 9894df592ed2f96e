// Harbour Chippy's free sides (two of three on £15), as the offer check offers them and an order takes
// them, and order times on the town's own clock.
#include "ServiceFixture.h"
#include "service/FreeProductOffers.h"
#include "service/LondonTime.h"

namespace standin::testing {
namespace free_products_and_slots_tests {

// Every test here begins with the service already running; the ones that send a basket also sign
// in first.
struct FreeProductsTest : ServiceTest {
  void SetUp() override { startService(); }

  // Prices go out as text with two decimals, the line's total worked out from the unit price: two
  // haddocks at 9.5 give a menu_price of "9.50" and a total_price of "19.00".
  static Json line(std::int64_t menuId, const std::string& name, int quantity, double each) {
    char unit[16], total[16];
    std::snprintf(unit, sizeof unit, "%.2f", each);
    std::snprintf(total, sizeof total, "%.2f", each * quantity);
    return Json{{"menu_id", menuId},    {"restaurant_id", 9002}, {"subaddons_name", ""}, {"menu_name", name},
                {"quantity", quantity}, {"total_price", total},  {"menu_price", unit},   {"menu_description", ""}};
  }
  static Json haddock(int quantity) { return line(90122, "Haddock & Chips", quantity, 9.5); }
  // The zero price is what makes such a line a claim for a free product. All of them carry the
  // same name, so the cases below differ by menu id and quantity alone.
  static Json side(std::int64_t menuId, int quantity) { return line(menuId, "Side", quantity, 0); }

  // A collection order at Harbour Chippy: no service charge, no tax, surcharges of 1.50.
  static httplib::Params order(const Json& lines, const std::string& total) {
    return {{"restaurant_id", "9002"}, {"order_type", "pickup"},     {"carts", lines.dump()},
            {"payment_method", "cod"}, {"order_grand_total", total}, {"delivery_date", "2027-01-15"},
            {"charity_amount", "0.0"}};
  }
};

TEST_F(FreeProductsTest, TheOfferCheckListsTheSidesOnceTheBasketReachesTheOffer) {
  ASSERT_EQ(signIn().status, 200);
  auto small = postForm(api("order/offer-check/"), order(Json::array({haddock(1)}), ""));
  ASSERT_EQ(small.status, 200) << small.raw;
  EXPECT_EQ(small.json["eligible_offers"], Json::array()) << "£9.50 is below the offer";

  // Two haddocks come to £19.00, past the £15 the offer asks for.
  auto enough = postForm(api("order/offer-check/"), order(Json::array({haddock(2)}), ""));
  ASSERT_EQ(enough.status, 200) << enough.raw;
  const auto& lines = enough.json["eligible_offers"];
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::string> names;
  for (const auto& offered : lines) {
    names.push_back(offered["menu_name"]);
    // The 2 is one allowance shared by all three sides, not two of each: the next test is refused
    // when it claims two of 90125 and one of 90126.
    EXPECT_EQ(offered["quantity"], 2) << "the allowance stands on every line";
    EXPECT_EQ(offered["total_price"], 0.0);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Mushy Peas", "Curry Sauce", "Battered Sausage"}));
  EXPECT_EQ(enough.json["offer_amount"], 0.0);
}

TEST_F(FreeProductsTest, AnOrderTakesTheClaimedSidesFreeWithinTheAllowanceOnly) {
  ASSERT_EQ(signIn().status, 200);
  struct Case {
    const char* name;
    Json lines;
    // What the diner pays: the haddocks plus the 1.50 surcharges, with the sides adding nothing.
    // Two haddocks make 19.00 + 1.50 = 20.50, one makes 11.00, and a side alone leaves just the
    // 1.50.
    const char* total;
    int status;
    const char* message;
  } cases[] = {
      {"one side twice", Json::array({haddock(2), side(90125, 2)}), "20.50", 200, ""},
      {"two sides once each", Json::array({haddock(2), side(90125, 1), side(90127, 1)}), "20.50", 200, ""},
      {"over the allowance", Json::array({haddock(2), side(90125, 2), side(90126, 1)}), "20.50", 400,
       "More free products than the offer allows."},
      {"a product the offer does not list", Json::array({haddock(2), side(90128, 1)}), "20.50", 400,
       "A free product is not part of an offer this basket earns."},
      {"a basket below the offer", Json::array({haddock(1), side(90125, 1)}), "11.00", 400,
       "A free product is not part of an offer this basket earns."},
      {"only free sides", Json::array({side(90125, 1)}), "1.50", 400, "The basket is empty."},
  };
  for (const auto& c : cases) {
    auto placed = postForm(api("orders/"), order(c.lines, c.total));
    EXPECT_EQ(placed.status, c.status) << c.name << ": " << placed.raw;
    // Every refusal has the same status, so the message is what shows which rule turned the basket
    // down.
    if (c.status != 200) {
      EXPECT_EQ(placed.message(), c.message) << c.name;
      continue;
    }
    // Quantities are added up rather than lines counted, so one side twice (2) and two sides once
    // each (1 + 1) both come to 2. The answer's total_price has to be a number: text such as
    // "0.00" would not equal 0.0 and would leave the sum at 0.
    std::int64_t free = 0;
    for (const auto& kept : placed.json["cart_view"])
      if (kept["total_price"] == 0.0) free += kept["quantity"].get<std::int64_t>();
    EXPECT_EQ(free, 2) << c.name << ": the order keeps the sides, at no cost";
  }
}

// The clock changes at 01:00 UTC, on 28 March and 31 October 2027; each change is tested at its
// exact second and the second before, so a shift that is one second early or late fails.
TEST(OrderClock, TheTownsClockIsAnHourAheadInSummerOnly) {
  struct Case {
    const char* name;
    std::int64_t utc;
    std::int64_t ahead;
  } cases[] = {
      {"January", 1800014400, 0},
      {"a second before the spring change", 1806195599, 0},
      {"the spring change", 1806195600, 3600},
      {"June", 1813054800, 3600},
      {"a second before the autumn change", 1824944399, 3600},
      {"the autumn change", 1824944400, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(londonLocalSeconds(c.utc) - c.utc, c.ahead) << c.name;
}

TEST_F(FreeProductsTest, TodaysOrderTimesStartHalfAnHourAfterNowOnTheTownsClock) {
  now = 1813054800;  // Tuesday 15 June 2027, 10:20 UTC: 11:20 in the town
  auto slots = get(api("restaurants/time-slot/"), {{"restaurant_id", "9002"}, {"date", "15-06-2027"}});
  ASSERT_EQ(slots.status, 200) << slots.raw;
  // Half an hour after 11:20 is 11:50, and the next half-hour slot is 12:00 PM. Reckoned in UTC,
  // 10:20 would lead to 11:00 AM instead, so this start also proves the summer hour is counted.
  // Only the first two slots are fixed here.
  EXPECT_TRUE(slots.json["delivery"]["today"].get<std::string>().starts_with("12:00 PM,12:30 PM"))
      << slots.json["delivery"]["today"];
}

// An id may come as a number or as text. Empty pieces, pieces that are not numbers and zeros are
// dropped without losing the rest, so "90125,,x,0" still gives 90125; a plain 0 or a null gives no
// ids.
TEST(FreeProductIds, OneIdOrSeveralJoinedByCommas) {
  EXPECT_EQ(free_products::productIdsOf(Json(90125)), (std::vector<std::int64_t>{90125}));
  EXPECT_EQ(free_products::productIdsOf(Json("90125,90126")), (std::vector<std::int64_t>{90125, 90126}));
  EXPECT_EQ(free_products::productIdsOf(Json("90125,,x,0")), (std::vector<std::int64_t>{90125}));
  EXPECT_TRUE(free_products::productIdsOf(Json(0)).empty());
  EXPECT_TRUE(free_products::productIdsOf(Json()).empty());
}

}  // namespace free_products_and_slots_tests
}  // namespace standin::testing
