#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// Which picker the date sheet shows.
enum class PickerType { time, date };

// The content of a sheet that picks a day (a calendar from now to four calendar months on) or a time of day (hour
// and minute wheels). It edits its own copy of the date; the set button hands that copy to `date` and lowers
// `iscloseView`, while the close icon only dismisses the sheet.
struct DatePickerView : platform::ui::View<DatePickerView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode;
  platform::ui::State<platform::foundation::Date> selectedDate;
  platform::ui::Binding<bool> iscloseView;
  platform::ui::State<PickerType> pickerType;
  platform::foundation::Date minimumDate;
  platform::foundation::Date maximumDate;
  platform::ui::Binding<platform::foundation::Date> date;

  // The presentation mode is read where the view is shown, so the screen's own environment value closes the sheet
  // this view is in.
  DatePickerView(platform::ui::Environment<platform::ui::PresentationMode> presentationMode,
                 platform::foundation::Date selectedDate, platform::ui::Binding<bool> iscloseView,
                 PickerType pickerType, platform::ui::Binding<platform::foundation::Date> date);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
