#include <gtest/gtest.h>

#include <optional>

#include "platform/foundation/DateCalendar.h"
#include "platform/ui/UI.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace date_picker_tint_wheel_test {

using platform::foundation::Calendar;
using platform::foundation::Date;

const Calendar utc("UTC");

// 16 December 2026, 00:00 UTC.
const Date december16(1797379200);

Date at(int hour, int minute) { return utc.bySettingTime(hour, minute, 0, december16); }

// A picker on a date the test reads back, optionally under a tint.
struct Held : View<Held> {
  Held(std::shared_ptr<Date> v, DatePickerStyle style, std::optional<Color> tint)
      : value(std::move(v)), style(style), tintColor(tint) {}
  std::shared_ptr<Date> value;
  DatePickerStyle style;
  std::optional<Color> tintColor;
  State<int> version{0};
  AnyView body() const {
    auto v = value;
    auto bump = version;
    AnyView picker = DatePicker(Binding<Date>([v] { return *v; },
                                              [v, bump](Date d) {
                                                *v = d;
                                                bump.set(bump.get() + 1);
                                              }),
                                {.style = style, .timeZone = "UTC"});
    return tintColor ? picker.tint(*tintColor) : picker;
  }
};

AnyView held(Date start, DatePickerStyle style, std::optional<Color> tint = std::nullopt) {
  return AnyView(Held(std::make_shared<Date>(start), style, tint));
}

// The colours of the fills drawn within a node's frame.
std::vector<Color> fillsIn(const TestHost& host, const Node& node) {
  const Rect f = node.frame();
  auto inside = [&f](const Rect& r) {
    return r.minX() >= f.minX() && r.maxX() <= f.maxX() && r.minY() >= f.minY() && r.maxY() <= f.maxY();
  };
  std::vector<Color> out;
  for (const auto& command : host.displayList().commands)
    if (const auto* fill = std::get_if<draw::Fill>(&command))
      if (const auto* color = std::get_if<Color>(&fill->paint); color && inside(fill->shape.rect))
        out.push_back(*color);
  return out;
}

TEST(DatePickerCalendar, MarksTheSelectedDayInTheTint) {
  struct Case {
    const char* name;
    std::optional<Color> tint;
    Color expected;
  };
  const Color orange = Color::rgb(0.95, 0.33, 0.18);
  // A faint disc of the tint under the number, which is drawn in the tint.
  const Case cases[] = {{"environment tint", orange, orange.opacity(0.15)},
                        {"no tint: the accent", std::nullopt, colors::accent.opacity(0.15)}};
  for (const auto& c : cases) {
    TestHost host{held(at(15, 30), DatePickerStyle::Graphical, c.tint)};
    Node* picked = host.findIdentifier("day.16");
    Node* other = host.findIdentifier("day.17");
    ASSERT_TRUE(picked && other) << c.name;
    EXPECT_EQ(fillsIn(host, *picked), std::vector<Color>{c.expected}) << c.name;
    EXPECT_TRUE(fillsIn(host, *other).empty()) << c.name;

    // The mark follows a new pick.
    ASSERT_TRUE(host.tapIdentifier("day.17"));
    EXPECT_EQ(fillsIn(host, *host.findIdentifier("day.17")), std::vector<Color>{c.expected}) << c.name;
    EXPECT_TRUE(fillsIn(host, *host.findIdentifier("day.16")).empty()) << c.name;
  }
}

// The scroll view a wheel row is in.
const Node& columnOf(const Node& row) {
  const Node* n = row.parent();
  while (n && !dynamic_cast<const ScrollViewImpl*>(n->primitive())) n = n->parent();
  return *n;
}

TEST(DatePickerWheel, StartsWithTheSelectedRowsInTheMiddle) {
  struct Case {
    int hour, minute;
    // Where the selected row's middle is from the column's top: centred, or as near as the content allows.
    double hourMid, minuteMid;
  };
  // The column is 216 high with rows of 32: a centred row's middle is at 108.
  const Case cases[] = {
      {15, 30, 108, 108},
      {0, 59, 16, 216 - 16},  // the first and last rows can't be centred
      {2, 57, 80, 216 - 80},
      {23, 3, 216 - 16, 108},
  };
  for (const auto& c : cases) {
    TestHost host{held(at(c.hour, c.minute), DatePickerStyle::Wheel)};
    const Node* hour = host.findIdentifier("hour." + std::to_string(c.hour));
    const Node* minute = host.findIdentifier("minute." + std::to_string(c.minute));
    ASSERT_TRUE(hour && minute);
    EXPECT_DOUBLE_EQ(hour->frame().midY() - columnOf(*hour).frame().minY(), c.hourMid) << c.hour;
    EXPECT_DOUBLE_EQ(minute->frame().midY() - columnOf(*minute).frame().minY(), c.minuteMid) << c.minute;
  }
}

TEST(DatePickerWheel, KeepsTheDinersScrollAfterAPick) {
  auto value = std::make_shared<Date>(at(15, 30));
  TestHost host{AnyView(Held(value, DatePickerStyle::Wheel, std::nullopt))};
  ASSERT_TRUE(host.scroll(host.findIdentifier("hour.15"), {0, -64}));
  const double before = host.findIdentifier("hour.13")->frame().midY();
  ASSERT_TRUE(host.tapIdentifier("hour.13"));
  EXPECT_DOUBLE_EQ(host.findIdentifier("hour.13")->frame().midY(), before) << "a pick does not scroll the wheel";
  ASSERT_TRUE(host.tapIdentifier("minute.31"));
  EXPECT_EQ(*value, at(13, 31));
}

}  // namespace date_picker_tint_wheel_test
}  // namespace platform::ui
