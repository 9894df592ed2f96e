/*
 * Offers a date picker in two forms around one Binding<Date>: a month grid that changes the day,
 * and two scrolling columns that change the hour and minute. Both split the selection into
 * components with a Calendar of the chosen time zone, mark the current value, and write back a
 * Date that keeps the parts they don't offer. The grid remembers how far it was paged from the
 * selection's month; a wheel column remembers that it was already centred.
 */
#include "platform/ui/controls/DatePicker.h"

#include <cstdio>
#include <vector>

#include "platform/foundation/DateCalendar.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {

using platform::foundation::Calendar;
using platform::foundation::Date;

constexpr double kDayCell = 40;
constexpr double kPickedDiscOpacity = 0.15;
constexpr double kWheelHeight = 216;
constexpr double kWheelRow = 32;
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Reading the selection and writing it back must use the same zone: near midnight another zone
// gives a different day.
Calendar calendarFor(const DatePickerOptions& options) {
  return options.timeZone.empty() ? Calendar::current() : Calendar(options.timeZone);
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

struct CalendarPicker : View<CalendarPicker> {
  CalendarPicker(Binding<Date> s, DatePickerOptions o) : selection(std::move(s)), options(std::move(o)) {}
  Binding<Date> selection;
  DatePickerOptions options;
  // Months the calendar shows away from the selection's month.
  State<int> monthShift{0};
  // The selected day is marked in the tint: its number in the tint on a faint disc of it, as the platform's
  // calendar marks it, so the day stays readable however the picker's colours are changed after.
  Environment<Color> tint{&EnvironmentValues::tint};

  // Derives the whole grid from the selection and monthShift at each call: a title row, a weekday
  // row, then one row per week.
  AnyView body() const {
    Calendar cal = calendarFor(options);
    Date chosen = selection.get();
    auto picked = cal.components(chosen);
    Date inMonth = cal.addingMonths(monthShift.get(), chosen);
    auto shown = cal.components(inMonth);
    // Going back by the day number less one lands on the 1st: from the 17th, 1 - 17 = -16 days.
    Date first = cal.startOfDay(cal.addingDays(1 - shown.day, inMonth));
    // Blank cells before the 1st. Weekdays count from 1 for Sunday, as the header does, so a month
    // starting on a Wednesday (4) gets 3.
    int leading = cal.weekday(first) - 1;
    // The month's length is the day number just before the next 1st: 1 March 2024 less a day is 29
    // February, giving 29.
    int days = cal.components(cal.addingDays(-1, cal.addingMonths(1, first))).day;

    std::vector<AnyView> rows;
    // The button closures outlive this call, so they hold the State by value and not through
    // `this`.
    auto shift = monthShift;
    // The month's row spans the grid, so the calendar keeps its margins at the sides of a wide sheet.
    rows.push_back(
        HStack({Text(std::string(kMonths[shown.month - 1]) + " " + std::to_string(shown.year)).bold(), Spacer(),
                Button("<", [shift] { shift.set(shift.get() - 1); }).accessibilityIdentifier("calendar.previous"),
                Button(">", [shift] { shift.set(shift.get() + 1); }).accessibilityIdentifier("calendar.next")})
            .frame(7 * kDayCell, std::nullopt));
    std::vector<AnyView> header;
    for (const char* w : kWeekdays)
      header.push_back(Text(w).font(Font::system(13)).foregroundColor(colors::secondary).frame(kDayCell, 20));
    rows.push_back(HStack({.spacing = 0}, std::move(header)));

    std::vector<AnyView> week;
    for (int i = 0; i < leading; ++i) week.push_back(Spacer().frame(kDayCell, kDayCell));
    for (int d = 1; d <= days; ++d) {
      Date day = cal.addingDays(d - 1, first);
      // Both limits are cut to the start of their day, so a minimum of 15:00 still offers that
      // day. A limit that isn't set excludes nothing.
      bool allowed = (!options.minimum || day >= cal.startOfDay(*options.minimum)) &&
                     (!options.maximum || day <= cal.startOfDay(*options.maximum));
      // Year and month count too, or the same day number would be marked in the other months.
      bool isPicked = picked.year == shown.year && picked.month == shown.month && picked.day == d;
      // The tapped day takes the selection's time: 18:30 stays 18:30.
      Date value = cal.bySettingTime(picked.hour, picked.minute, picked.second, day);
      AnyView label = Text(std::to_string(d))
                          .fontWeight(isPicked ? FontWeight::Semibold : FontWeight::Regular)
                          .foregroundColor(isPicked  ? tint.get()
                                           : allowed ? colors::primary
                                                     : colors::secondary);
      // The frame is 40 - 4 = 36 on each side, so a radius of 18 makes it a circle; the radius has
      // to follow kDayCell.
      if (isPicked)
        label =
            label.frame(kDayCell - 4, kDayCell - 4).background(tint.get().opacity(kPickedDiscOpacity)).cornerRadius(18);
      week.push_back(Button(label, [s = selection, value] { s.set(value); })
                         .disabled(!allowed)
                         .frame(kDayCell, kDayCell)
                         .accessibilityIdentifier("day." + std::to_string(d)));
      if (week.size() == 7) rows.push_back(HStack({.spacing = 0}, std::exchange(week, {})));
    }
    // Fills the last row so its days stay under their weekdays: 3 blanks and 30 days are 33 cells,
    // four full rows and 5 over, so 2 are added.
    if (!week.empty()) {
      while (week.size() < 7) week.push_back(Spacer().frame(kDayCell, kDayCell));
      rows.push_back(HStack({.spacing = 0}, std::move(week)));
    }
    return VStack({.spacing = 4}, std::move(rows));
  }
};

// The scroll view of a wheel column. When the column is first placed it is scrolled so that the selected row
// sits in the middle; after that the offset is the diner's.
class WheelScroll final : public Primitive {
public:
  WheelScroll(AnyView scroll, int selected) : scroll_(std::move(scroll)), selected_(selected) {}
  std::string typeName() const override { return "WheelScroll"; }
  std::vector<AnyView> children() const override { return {scroll_}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override { return node.child(0).measure(p); }
  void place(Rect bounds, Node& node) const override {
    Node& scroll = node.child(0);
    // The flag lives in the node, so a view rebuilt after a pick doesn't scroll again. The offset
    // must be set before place() below to count for the first layout.
    if (bool& centred = node.primitiveState().get<bool>(); !centred) {
      centred = true;
      // The scroll view keeps the offset within its content when it places it.
      const double middle = (selected_ + 0.5) * kWheelRow - bounds.height() / 2;
      // Row 10 has its middle at 10.5 * 32 = 336, so a height of 216 gives 336 - 108 = 228. Rows 0
      // to 2 come out negative and stay at 0.
      scroll.primitiveState().set(ScrollViewImpl::Offset{{0, std::max(0.0, middle)}, {}, {}});
    }
    scroll.place(bounds);
  }

private:
  AnyView scroll_;
  int selected_;
};

AnyView wheelColumn(int count, int selected, const std::string& prefix, std::function<void(int)> pick) {
  std::vector<AnyView> items;
  for (int i = 0; i < count; ++i)
    items.push_back(Button(Text(twoDigits(i)).foregroundColor(i == selected ? colors::primary : colors::secondary),
                           [pick, i] { pick(i); })
                        .frame(60, kWheelRow)
                        .accessibilityIdentifier(prefix + std::to_string(i)));
  return AnyView(std::make_shared<WheelScroll>(ScrollView(VStack({.spacing = 0}, std::move(items))), selected))
      .frame(70, kWheelHeight);
}

AnyView wheel(Binding<Date> selection, const DatePickerOptions& options) {
  Calendar cal = calendarFor(options);
  auto now = cal.components(selection.get());
  // Reads the selection at the tap, not when the wheel was built, so the part not given keeps its
  // latest value: at 18:30 a tap on minute 45 gives 18:45.
  auto setTime = [selection, cal](std::optional<int> hour, std::optional<int> minute) {
    auto c = cal.components(selection.get());
    selection.set(cal.bySettingTime(hour.value_or(c.hour), minute.value_or(c.minute), c.second, selection.get()));
  };
  return HStack({wheelColumn(24, now.hour, "hour.", [setTime](int h) { setTime(h, std::nullopt); }), Text(":"),
                 wheelColumn(60, now.minute, "minute.", [setTime](int m) { setTime(std::nullopt, m); })});
}

}  // namespace

AnyView DatePicker(Binding<Date> selection, DatePickerOptions options) {
  if (options.style == DatePickerStyle::Wheel) return wheel(std::move(selection), options);
  return AnyView(CalendarPicker(std::move(selection), std::move(options)));
}

}  // namespace platform::ui
