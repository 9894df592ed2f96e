#include <gtest/gtest.h>

#include "platform/foundation/DateCalendar.h"
#include "platform/ui/UI.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace picker_test {

using platform::foundation::Calendar;
using platform::foundation::Date;

const Calendar utc("UTC");
// 16 December 2026, 15:30 UTC, and the morning of the same day.
const Date afternoon(1797435000);
const Date morning(1797415200);

// The picked date is read back through the binding the test hands in.
struct Bound : View<Bound> {
  Bound(std::shared_ptr<Date> v, DatePickerOptions o) : value(std::move(v)), options(std::move(o)) {}
  std::shared_ptr<Date> value;
  DatePickerOptions options;
  State<int> version{0};
  AnyView body() const {
    auto v = value;
    auto bump = version;
    return DatePicker(Binding<Date>([v] { return *v; },
                                    [v, bump](Date d) {
                                      *v = d;
                                      bump.set(bump.get() + 1);
                                    }),
                      options);
  }
};

TEST(Pickers, CalendarChangesOnlyTheDayWithinAClosedRange) {
  auto value = std::make_shared<Date>(afternoon);
  DatePickerOptions options{.minimum = morning, .maximum = utc.addingMonths(4, morning), .timeZone = "UTC"};
  TestHost host{AnyView(Bound(value, options))};
  ASSERT_NE(host.findText("December 2026"), nullptr);

  host.tapIdentifier("day.20");
  auto c = utc.components(*value);
  EXPECT_EQ((std::vector{c.year, c.month, c.day, c.hour, c.minute}), (std::vector{2026, 12, 20, 15, 30}));
  // Today is in range even though its morning has passed; the day before is not.
  host.tapIdentifier("day.16");
  EXPECT_EQ(utc.components(*value).day, 16);
  host.tapIdentifier("day.15");
  EXPECT_EQ(utc.components(*value).day, 16);

  for (int i = 0; i < 4; ++i) host.tapIdentifier("calendar.next");
  ASSERT_NE(host.findText("April 2027"), nullptr);
  host.tapIdentifier("day.17");
  EXPECT_EQ(utc.components(*value).month, 12) << "past the last day of the range";
  host.tapIdentifier("day.16");
  c = utc.components(*value);
  EXPECT_EQ((std::vector{c.year, c.month, c.day, c.hour}), (std::vector{2027, 4, 16, 15}));
}

TEST(Pickers, CalendarMonthsStartOnTheirWeekday) {
  auto value = std::make_shared<Date>(afternoon);
  TestHost host{AnyView(Bound(value, {.timeZone = "UTC"}))};
  // 1 December 2026 is a Tuesday: two empty cells precede it under SUN and MON.
  Node* first = host.findIdentifier("day.1");
  Node* tuesday = host.findText("TUE");
  ASSERT_TRUE(first && tuesday);
  EXPECT_DOUBLE_EQ(first->frame().midX(), tuesday->frame().midX());
}

TEST(Pickers, WheelChangesOnlyTheTimeOfDayEarlierTimesIncluded) {
  auto value = std::make_shared<Date>(afternoon);
  TestHost host{AnyView(Bound(value, {.style = DatePickerStyle::Wheel, .timeZone = "UTC"}))};
  // The wheels start on 15:30.
  ASSERT_TRUE(host.tapIdentifier("hour.13"));
  ASSERT_TRUE(host.tapIdentifier("minute.28"));
  auto c = utc.components(*value);
  EXPECT_EQ((std::vector{c.year, c.month, c.day, c.hour, c.minute}), (std::vector{2026, 12, 16, 13, 28}));
  // Hours further up come into reach by scrolling the column.
  host.scroll(host.findIdentifier("hour.0"), {0, -300});
  ASSERT_TRUE(host.tapIdentifier("hour.3"));
  c = utc.components(*value);
  EXPECT_EQ((std::vector{c.day, c.hour, c.minute}), (std::vector{16, 3, 28}));
}

}  // namespace picker_test
}  // namespace platform::ui
