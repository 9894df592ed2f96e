/*
 * Drives the date picker as a user would, through a small form that owns the date and the sheet
 * flag, and checks what comes back to that form. The fixture fixes region and clock, shows the
 * form and opens its sheet; tests then tap by text or identifier and read the form's state. Two
 * tests build the picker without the form: one records the order of its writes, the other reads
 * its date limits without showing it. Expected values are in UTC while the picker works in London
 * time, so dates in summer time are one hour lower in UTC.
 */
#include "ui/DatePickerView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/DateISO8601.h"
#include "platform/foundation/DateRegion.h"
#include "platform/foundation/Log.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace date_picker_view_test {

using namespace platform::ui;
using platform::foundation::Date;
using platform::foundation::ScopedDeviceRegion;
using platform::foundation::ScopedNow;
using testing_support::FixedAssets;

// The parse result is dereferenced directly, so the text has to be a valid ISO 8601 date.
Date utc(const char* text) { return *platform::foundation::parseISO8601(text); }

// The booking form's use: a date of its own as the start and the result, its sheet flag as iscloseView, in a
// sheet 500 high.
struct BookingForm : View<BookingForm> {
  BookingForm(Date start, PickerType type) : bookingDate(start), type(type) {}
  State<Date> bookingDate;
  State<bool> showPicker{false};
  Environment<PresentationMode> presentationMode{&EnvironmentValues::presentationMode};
  PickerType type;

  AnyView body() const {
    // The flag is echoed as text so that a test can check the form's flag separately from whether
    // a sheet is on screen.
    auto form = VStack({Button("Open", [s = showPicker] { s.set(true); }),
                        Text(showPicker.get() ? "sheet flag on" : "sheet flag off")});
    // The content closure holds the state handles and calls date.get() when it runs, so a reopened
    // sheet starts from the form's date at that moment, not from the date it had at the first
    // opening.
    return sheet(form, showPicker.binding(),
                 [mode = presentationMode, date = bookingDate, flag = showPicker, type = type] {
                   // The same state goes in twice: by value as the starting date, and as the
                   // binding that receives the confirmed date.
                   return AnyView(DatePickerView(mode, date.get(), flag.binding(), type, date.binding()));
                 },
                 {.detents = {Detent::height(500)}});
  }
};

class DatePickerSheet : public ::testing::Test {
protected:
  // The assets are installed before a test shows its first view, and the destructor takes them out
  // again so they do not carry over into other tests.
  DatePickerSheet() : host({390, 844}, EdgeInsets{}) { AssetCatalog::install(std::make_shared<FixedAssets>()); }
  ~DatePickerSheet() override { AssetCatalog::install(nullptr); }

  // Shows the form, opens the sheet and returns the form's state holder.
  void open(Date start, PickerType type) {
    // The form is kept here while the host shows a copy of it. The copy shares its state with the
    // original, which is how formDate() sees what the sheet wrote. A failed ASSERT in this helper
    // ends the helper, not the calling test.
    form = std::make_shared<BookingForm>(start, type);
    host.show(PresentationRoot(AnyView(*form)));
    ASSERT_TRUE(host.tapText("Open"));
    ASSERT_NE(host.findType("Presentation"), nullptr);
  }
  bool sheetShown() const { return host.findType("Presentation") != nullptr; }
  bool flagOn() const { return host.findText("sheet flag on") != nullptr; }
  // The form's date, read through the sheet's next opening (the sheet starts from it).
  Date formDate() const { return form->bookingDate.get(); }

  // Members are built in this order, so region and clock are already fixed when the host is made,
  // and they outlast it on destruction.
  ScopedDeviceRegion region{"en_GB", "Europe/London"};
  ScopedNow now{utc("2024-01-31T10:00:00Z")};
  TestHost host;
  std::shared_ptr<BookingForm> form;
};

TEST_F(DatePickerSheet, SheetIs500HighWithTheDateTexts) {
  open(utc("2024-02-10T12:00:00Z"), PickerType::date);
  EXPECT_DOUBLE_EQ(host.findType("Presentation")->frame().height(), 500);
  EXPECT_NE(host.findText("Select Date"), nullptr);
  EXPECT_NE(host.findText("Set Date"), nullptr);
  EXPECT_DOUBLE_EQ(host.findIdentifier("DatePickerView.close")->frame().width(), 15);
}

TEST_F(DatePickerSheet, SetWithoutTouchingWritesTheStartBackAndClosesTheSheet) {
  open(utc("2024-02-10T12:00:00Z"), PickerType::date);
  ASSERT_TRUE(host.tapText("Set Date"));
  EXPECT_EQ(formDate(), utc("2024-02-10T12:00:00Z"));
  EXPECT_FALSE(sheetShown());
  EXPECT_FALSE(flagOn());
}

TEST_F(DatePickerSheet, CloseIconDismissesWithoutWritingTheChangedDate) {
  open(utc("2024-02-10T12:00:00Z"), PickerType::date);
  // Day 20 is picked but not confirmed, so the form must still hold 10 February after the close.
  ASSERT_TRUE(host.tapIdentifier("day.20"));
  ASSERT_TRUE(host.tapIdentifier("DatePickerView.close"));
  EXPECT_FALSE(sheetShown());
  EXPECT_FALSE(flagOn()) << "the dismissal lowers the form's flag";
  EXPECT_EQ(formDate(), utc("2024-02-10T12:00:00Z"));

  // Opened anew, the sheet starts from the form's date: the unconfirmed edit is gone.
  ASSERT_TRUE(host.tapText("Open"));
  ASSERT_TRUE(host.tapText("Set Date"));
  EXPECT_EQ(formDate(), utc("2024-02-10T12:00:00Z"));
}

// Now is 31 January 10:00, so the calendar offers 31 January to 31 May whole days; the time of day is kept.
struct DayCase {
  const char* name;
  // Negative values go back: -1 is January, 3 is May, 4 is June.
  int monthsFromStart;  // from February, the start's month
  int day;
  Date expected;
};

class DatePickerRange : public DatePickerSheet, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DatePickerRange, OffersTheClosedRangeOfDays) {
  const DayCase& c = GetParam();
  open(utc("2024-02-10T12:00:00Z"), PickerType::date);
  // At most one of these two loops runs, depending on the sign. The month buttons must respond
  // even when they lead to June, where no day can be chosen.
  for (int i = 0; i < c.monthsFromStart; ++i) ASSERT_TRUE(host.tapIdentifier("calendar.next"));
  for (int i = 0; i > c.monthsFromStart; --i) ASSERT_TRUE(host.tapIdentifier("calendar.previous"));
  // The tap's result is not asserted because refused days pass through here too. A refusal shows
  // up below, as the starting date coming back unchanged from Set Date.
  host.tapIdentifier("day." + std::to_string(c.day));
  ASSERT_TRUE(host.tapText("Set Date"));
  EXPECT_EQ(formDate(), c.expected);
}

// The refused cases expect the start, 10 February 12:00. The last day expects 11:00Z because the
// kept wall-clock time is 12:00 and London is one hour ahead of UTC on 31 May.
INSTANTIATE_TEST_SUITE_P(Days, DatePickerRange,
                         ::testing::Values(DayCase{"YesterdayRefused", -1, 30, utc("2024-02-10T12:00:00Z")},
                                           DayCase{"TodayChosen", -1, 31, utc("2024-01-31T12:00:00Z")},
                                           DayCase{"LastDayChosen", 3, 31, utc("2024-05-31T11:00:00Z")},
                                           DayCase{"DayAfterRefused", 4, 1, utc("2024-02-10T12:00:00Z")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatePickerSheet, TimeWheelTakesAnyTimeOfDayEvenBeforeNow) {
  open(utc("2024-01-31T12:00:00Z"), PickerType::time);
  EXPECT_NE(host.findText("Select Time"), nullptr);
  // The wheels start on 12:00; an hour above it is in view.
  ASSERT_TRUE(host.tapIdentifier("hour.9"));
  ASSERT_TRUE(host.tapIdentifier("minute.5"));
  ASSERT_TRUE(host.tapText("Set Time"));
  // 09:05 is earlier than the fixed now of 10:00 on the same day, yet it is accepted: the time
  // wheels are not held to the minimum date. London is on UTC in January, so wheel and expected
  // hour agree.
  EXPECT_EQ(formDate(), utc("2024-01-31T09:05:00Z"));
  EXPECT_FALSE(sheetShown());
}

TEST_F(DatePickerSheet, LogsEachDateChangeOfTheCalendar) {
  // The capture has to exist before the tap, since it is the tap on day 20 that produces the
  // expected line. The time of day, 12:00, stays in the logged date.
  platform::foundation::LogCapture log;
  open(utc("2024-02-10T12:00:00Z"), PickerType::date);
  ASSERT_TRUE(host.tapIdentifier("day.20"));
  EXPECT_TRUE(log.contains("2024-02-20 12:00:00 +0000")) << ::testing::PrintToString(log.lines());
}

TEST(DatePickerView, ConfirmWritesTheDateBeforeLoweringTheFlag) {
  ScopedNow now{utc("2024-01-31T10:00:00Z")};
  // Both setters append to one shared list, which makes the order of the two writes visible. The
  // flag must fall last, because lowering it is what closes the sheet. Comparing the whole list
  // also rules out a repeated write.
  auto order = std::make_shared<std::vector<std::string>>();
  Binding<Date> date([] { return Date(); }, [order](Date) { order->push_back("date"); });
  Binding<bool> flag([] { return true; }, [order](bool on) { order->push_back(on ? "flag on" : "flag off"); });
  testing_support::Window w;
  w.show(DatePickerView(Environment<PresentationMode>(&EnvironmentValues::presentationMode),
                        utc("2024-02-10T12:00:00Z"), flag, PickerType::date, date));
  ASSERT_TRUE(w.host.tapText("Set Date"));
  EXPECT_EQ(*order, (std::vector<std::string>{"date", "flag off"}));
}

// Four calendar months on from the moment the value is made, ending on the month's last day when it is shorter,
// at the same wall-clock time.
struct RangeCase {
  const char* now;
  const char* maximum;
};

class DatePickerMaximum : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DatePickerMaximum, IsFourCalendarMonthsAhead) {
  ScopedDeviceRegion region{"en_GB", "Europe/London"};
  ScopedNow now{utc(GetParam().now)};
  // The limits are worked out on construction, so region and clock must be set first; the view is
  // never shown here.
  const DatePickerView view(Environment<PresentationMode>(&EnvironmentValues::presentationMode), Date::now(),
                            Binding<bool>::constant(true), PickerType::date, Binding<Date>::constant(Date()));
  EXPECT_EQ(view.minimumDate, utc(GetParam().now));
  EXPECT_EQ(view.maximumDate, utc(GetParam().maximum));
}

// London's clock changes explain the shifted hours. 31 January 10:00Z is 10:00 local, and 10:00
// local on 31 May is 09:00Z; 30 June 09:00Z is 10:00 local, and on 30 October that is 10:00Z. The
// two October starts have no 31st to land on in February, so they end on the 28th in 2025 and on
// the 29th in the leap year 2024.
INSTANTIATE_TEST_SUITE_P(Dates, DatePickerMaximum,
                         ::testing::Values(RangeCase{"2024-01-31T10:00:00Z", "2024-05-31T09:00:00Z"},
                                           RangeCase{"2024-10-31T10:00:00Z", "2025-02-28T10:00:00Z"},
                                           RangeCase{"2023-10-31T10:00:00Z", "2024-02-29T10:00:00Z"},
                                           RangeCase{"2024-06-30T09:00:00Z", "2024-10-30T10:00:00Z"}));

}  // namespace date_picker_view_test
}  // namespace yumbora
