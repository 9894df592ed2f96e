/*
 * Lays out the sheet's content: a title row with a close icon, a calendar or time wheels, and a
 * set button. The picker edits selectedDate, which is the view's own state, and the caller's date
 * changes only when the set button copies that value over. The picker type is read once per body
 * call and selects the title, the picker and the button caption together.
 */
#include "ui/DatePickerView.h"

#include "platform/foundation/DateCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

namespace ui = platform::ui;
using platform::foundation::Calendar;
using platform::foundation::Date;

namespace {

constexpr int kMonthsAhead = 4;
constexpr double kTopGap = 10;
constexpr double kTitleInset = 10;
constexpr double kCloseSide = 15;
constexpr double kButtonWidth = 120;
constexpr double kButtonHeight = 50;
constexpr double kButtonRadius = 25;

// The console form of a moment: UTC with its offset, as the picker's changes are logged.
std::string logged(Date moment) {
  // The fixed pattern and zone keep the output the same whatever the device's settings: 01:30 in a
  // zone two hours ahead of UTC is logged as 23:30 of the day before, with +0000.
  auto formatter = platform::foundation::DateFormatter::posix("yyyy-MM-dd HH:mm:ss Z");
  formatter.setTimeZone("UTC");
  return formatter.string(moment);
}

}  // namespace

// Members initialise in declaration order, so minimumDate must stay declared before maximumDate,
// which is computed from it. A view built on 10 March allows days up to 10 July.
DatePickerView::DatePickerView(ui::Environment<ui::PresentationMode> presentationMode, Date selectedDate,
                               ui::Binding<bool> iscloseView, PickerType pickerType, ui::Binding<Date> date)
    : presentationMode(std::move(presentationMode)),
      selectedDate(selectedDate),
      iscloseView(std::move(iscloseView)),
      pickerType(pickerType),
      minimumDate(Date::now()),
      maximumDate(Calendar::current().addingMonths(kMonthsAhead, minimumDate)),
      date(std::move(date)) {}

ui::AnyView DatePickerView::body() const {
  const bool dateMode = pickerType.get() == PickerType::date;
  const ui::Font titleFont = theme::fredoka(20);
  const ui::Font buttonFont = theme::fredoka(16);
  const ui::Color mainColor = theme::mainColor();

  auto close = [mode = presentationMode.get()] { mode.dismiss(); };
  ui::AnyView titleRow =
      ui::HStack(
          {.alignment = ui::Center},
          {TextX{.text = dateMode ? "Select Date" : "Select Time", .textColor = ui::colors::black, .font = titleFont},
           ui::Spacer(),
           ui::Image("ic_close")
               .resizable()
               .frame(kCloseSide, kCloseSide)
               .onTapGesture(close)
               .accessibilityIdentifier("DatePickerView.close")})
          .padding(ui::Horizontal, kTitleInset);

  // The limits and the change log belong to the calendar alone; the wheels are given no range.
  ui::AnyView picker =
      dateMode
          ? ui::DatePicker(selectedDate.binding(),
                           {.style = ui::DatePickerStyle::Graphical, .minimum = minimumDate, .maximum = maximumDate})
                .onChange(selectedDate.get(), std::function<void(const Date&)>([](const Date& changed) {
                            platform::foundation::logLine(logged(changed));
                          }))
          : ui::DatePicker(selectedDate.binding(), {.style = ui::DatePickerStyle::Wheel});

  // The state is read when the button is tapped, not when the body is built, so the latest choice
  // is taken. The date is written before the flag drops, so code reacting to the flag already
  // finds the new value.
  auto confirm = [selected = selectedDate, date = date, iscloseView = iscloseView] {
    date.set(selected.get());
    iscloseView.set(false);
  };
  ui::AnyView setButton = ui::AnyView(ButtonTextX{.text = dateMode ? "Set Date" : "Set Time",
                                                  .textColor = ui::colors::white,
                                                  .font = buttonFont,
                                                  .action = confirm})
                              .frame(kButtonWidth, kButtonHeight)
                              .background(mainColor)
                              .clipShape(ui::RoundedRectangle(kButtonRadius, ui::CornerStyle::Continuous));

  // Inversion turns the picker's black parts white, and multiplying white by the main colour gives
  // the main colour. In the other order black would stay black through the multiplication and end
  // up white.
  return ui::VStack({.alignment = ui::Center},
                    {ui::Spacer().frame(std::nullopt, kTopGap), titleRow,
                     picker.tint(mainColor).colorInvert().colorMultiply(mainColor), setButton})
      .padding(ui::Bottom);
}

}  // namespace yumbora
