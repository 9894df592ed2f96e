#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

enum class DatePickerStyle {
  // A month calendar: a tap on a day changes only the day.
  Graphical,
  // Hour and minute columns: a tap changes only the time of day.
  Wheel,
};

struct DatePickerOptions {
  DatePickerStyle style = DatePickerStyle::Graphical;
  // A closed range of days the calendar offers; days outside it cannot be picked.
  std::optional<platform::foundation::Date> minimum{};
  std::optional<platform::foundation::Date> maximum{};
  // The calendar's time zone; the device's when empty.
  std::string timeZone{};
};

AnyView DatePicker(Binding<platform::foundation::Date> selection, DatePickerOptions options = {});

}  // namespace platform::ui
