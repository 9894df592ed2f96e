/*
 * Draws the date picker once per mode in a 390 by 500 host and compares the result with the stored
 * drawing for that mode. The mode comes from the test parameter and picks both the picker's
 * content and the drawing's name, "date-picker-date" or "date-picker-time". Nothing is tapped, so
 * constant bindings are enough for the flag and the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/DateISO8601.h"
#include "platform/foundation/DateRegion.h"
#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "tests/ui/ControlDrawing.h"
#include "ui/DatePickerView.h"

namespace yumbora {
namespace date_picker_view_reference_test {

using namespace platform::ui;
using platform::foundation::Date;

// The date sheet's content in each mode, drawn at the booking form's sheet height, against tests/ui/reference/.
class DatePickerViewReference : public yumbora::testing::ReferenceDrawingTest<PickerType> {};

TEST_P(DatePickerViewReference, MatchesTheStoredDrawing) {
  // Region and clock are fixed before the view is made, because its date limits come from the
  // current time; otherwise the drawing would change with the day and machine it runs on.
  platform::foundation::ScopedDeviceRegion region{"en_GB", "Europe/London"};
  const Date now = *platform::foundation::parseISO8601("2024-01-31T10:00:00Z");
  platform::foundation::ScopedNow fixed{now};
  TestHost host({390, 500}, EdgeInsets{});
  host.show(DatePickerView(Environment<PresentationMode>(&EnvironmentValues::presentationMode),
                           *platform::foundation::parseISO8601("2024-02-10T12:30:00Z"), Binding<bool>::constant(true),
                           GetParam(), Binding<Date>::constant(now)));
  yumbora::testing::expectControlDrawingMatches(
      host, std::string("date-picker-") + (GetParam() == PickerType::date ? "date" : "time"));
}

INSTANTIATE_TEST_SUITE_P(Modes, DatePickerViewReference, ::testing::Values(PickerType::date, PickerType::time),
                         [](const auto& info) {
                           return std::string(info.param == PickerType::date ? "Date" : "Time");
                         });

}  // namespace date_picker_view_reference_test
}  // namespace yumbora
