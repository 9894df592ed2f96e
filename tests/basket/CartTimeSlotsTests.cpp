/*
 * Checks how the comma-separated opening times become the list of slots a diner can choose from.
 * Each test pins the clock, gives the engine texts for three days, sets the delivery date and
 * calls loadTimeSlots(), which reads all of these. The results are the slot ids, titles and dates,
 * and whether "As soon as possible" leads the list.
 */
#include "BasketFixture.h"
#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"

namespace yumbora::testing {
namespace cart_time_slots_tests {

using platform::foundation::Date;

class CartTimeSlotsTest : public BasketTest {
protected:
  CartManager& cartWithSlots(const std::string& today, const std::string& tomorrow, const std::string& later) {
    auto& cart = makeEngine();
    auto slots = std::make_shared<OrderTimesModel>();
    slots->delivery->today = today;
    slots->delivery->tomorrow = tomorrow;
    slots->delivery->dayAfterTomorrow = later;
    cart.OrderTimeSlot = slots;
    return cart;
  }
  // Reduces the slots to id and title, so that one comparison covers their order, numbering and
  // wording.
  static std::vector<std::pair<std::int64_t, std::string>> listed(const CartManager& cart) {
    std::vector<std::pair<std::int64_t, std::string>> out;
    for (const auto& slot : cart.arrTimeSlot.get()) out.emplace_back(slot.id, slot.title);
    return out;
  }
};

TEST_F(CartTimeSlotsTest, IdsTitlesAndTheFirstSlotChosen) {
  // The clock stays pinned while this object lives, so it must come before the engine works out
  // any day.
  platform::foundation::ScopedNow now(Date(1797501600));  // Thursday 17 December 2026, 10:00 in London
  auto& cart = cartWithSlots("06:00 PM,,07:00 PM", " 01:00 PM", "");
  cart.deliveryDate = Date(1797501600 + 86400);  // an earlier choice of tomorrow: no soonest slot
  cart.loadTimeSlots();
  using Slots = std::vector<std::pair<std::int64_t, std::string>>;
  // The ids count positions across the days, empty entries included: 06:00 is 0, the gap uses up
  // 1, 07:00 is 2 and tomorrow starts at 3. The text is not trimmed, which is why the space in
  // front of 01:00 gives a double space in the title.
  EXPECT_EQ(listed(cart), (Slots{{0, "Today at 06:00 PM"}, {2, "Today at 07:00 PM"}, {3, "Tomorrow at  01:00 PM"}}));
  ASSERT_TRUE(cart.time());
  // Loading also chooses the first slot; with no slots there is no choice and the text ends after
  // "Delivery: ".
  EXPECT_EQ(cart.time()->id, 0);
  EXPECT_EQ(cart.orderTimeText(), "Delivery: Today at 06:00 PM");
  auto& empty = cartWithSlots("", "", "");
  empty.loadTimeSlots();
  EXPECT_TRUE(empty.arrTimeSlot.get().empty());
  EXPECT_FALSE(empty.time());
  EXPECT_EQ(empty.orderTimeText(), "Delivery: ");
}

TEST_F(CartTimeSlotsTest, TomorrowIsOneCalendarDayLaterAcrossAClockChange) {
  // Saturday 28 March 2026, 12:00 GMT; the clocks go forward that night, so tomorrow is 23 hours away.
  const Date saturdayNoon(1774699200);
  platform::foundation::ScopedNow now(saturdayNoon);
  auto& cart = cartWithSlots("", "01:00 PM", "02:00 PM");
  cart.deliveryDate = saturdayNoon;
  cart.loadTimeSlots();
  ASSERT_EQ(cart.arrTimeSlot.get().size(), 2u);
  auto calendar = platform::foundation::Calendar("Europe/London");
  const auto& tomorrow = cart.arrTimeSlot.get()[0];
  EXPECT_EQ(calendar.day(tomorrow.date), 29);
  // The slot's date keeps the clock time of now, 12:00, while its own 01:00 PM is only in the
  // title. Adding 24 hours instead of a calendar day would give 13:00 here.
  EXPECT_EQ(calendar.hour(tomorrow.date), 12) << "the same wall-clock time";
  EXPECT_DOUBLE_EQ(tomorrow.date.timeIntervalSince(saturdayNoon), 23 * 3600);
  EXPECT_EQ(cart.arrTimeSlot.get()[1].title, "30-03-2026 at 02:00 PM");
  EXPECT_EQ(calendar.day(cart.arrTimeSlot.get()[1].date), 30);
}

// The soonest slot needs an open day and a moment inside one of the two periods, the opening time
// included. An empty second period rules it out even at 12:00, inside the first. The status is
// compared by exact letters: "Close" shuts the day, "close" does not.
TEST_F(CartTimeSlotsTest, TheSoonestSlotWhileTheRestaurantIsOpen) {
  struct Case {
    const char* name;
    std::string firstOpen, firstClose, secondOpen, secondClose, status;
    double at;  // seconds after Thursday 17 December 2026 00:00 in London
    bool soonest;
  } cases[] = {
      {"inside the first period", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "open", 12 * 3600, true},
      {"at its opening", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "open", 11 * 3600, true},
      {"between the periods", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "open", 15 * 3600, false},
      {"inside the second period", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "open", 18 * 3600, true},
      {"a first period past midnight is passed over", "10:00 PM", "02:00 AM", "05:00 PM", "11:00 PM", "open",
       3600, false},
      {"an empty second period", "11:00 AM", "02:30 PM", "", "", "open", 12 * 3600, false},
      {"a closed day", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "Close", 12 * 3600, false},
      {"close in other letters is open", "11:00 AM", "02:30 PM", "05:00 PM", "10:00 PM", "close", 12 * 3600, true},
  };
  for (const auto& c : cases) {
    // For example, 12 * 3600 gives 1797508800, noon on that Thursday.
    Date moment(1797465600 + c.at);
    platform::foundation::ScopedNow now(moment);
    auto& cart = cartWithSlots("06:00 PM", "", "");
    auto r = restaurantRecord(1);
    // The pinned day is a Thursday, so these are the fields the engine has to read.
    r.thursdayFirstOpentime = c.firstOpen;
    r.thursdayFirstClosetime = c.firstClose;
    r.thursdaySecondOpentime = c.secondOpen;
    r.thursdaySecondClosetime = c.secondClose;
    r.thursdayStatus = c.status;
    cart.restaurant.set(r);
    cart.deliveryDate = moment;
    cart.loadTimeSlots();
    ASSERT_FALSE(cart.arrTimeSlot.get().empty()) << c.name;
    // The 06:00 PM slot is there in every case, so the list is not empty and the first title alone
    // tells whether the soonest slot was put in front.
    EXPECT_EQ(cart.arrTimeSlot.get().front().title == "As soon as possible", c.soonest) << c.name;
  }
}

}  // namespace cart_time_slots_tests
}  // namespace yumbora::testing
