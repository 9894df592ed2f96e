/*
 * Draws two custom alerts and a toast over one plain screen and compares each drawing with its
 * stored PNG. The table pairs a name and a size with a function that builds the view, and one
 * parameterised test runs for each entry. Holding functions instead of views means no font or
 * colour is looked up while the table is initialised, before the suite has installed the app's
 * resources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "tests/ui/ControlDrawing.h"
#include "ui/CustomAlertView.h"
#include "ui/TextX.h"
#include "ui/Toast.h"

namespace yumbora {
namespace alert_toast_reference_test {

using namespace platform::ui;

// The custom alerts and the toast drawn over a plain screen, compared with their PNGs in tests/ui/reference/.
// Run with YUMBORA_UPDATE_REFERENCES=1 to store the current drawings.
AnyView screenBehind() {
  // The unbounded frame comes before the background, so the white fills the whole sample and not
  // just the area around the texts.
  return VStack({.alignment = Leading},
                {Text("Saved addresses").font(Font::custom("Gilroy-SemiBold", 24)),
                 Text("12 Harbour Street, Leith").font(Font::custom("Gilroy-Medium", 16)), Spacer()})
      .padding()
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
      .background(colors::white);
}

AnyView twoButtonAlert() {
  // A constant binding ignores writes, so the alert stays shown for the drawing.
  return ZStack({screenBehind(), CustomAlertView<>("Alert", Binding<bool>::constant(true),
                                                   Binding<std::string>::constant("ic_delete"), "Delete", {}, [] {
                                                     return AnyView(
                                                         TextX{.text = "Are you sure you want to delete this address?",
                                                               .textColor = namedColor("TextColor"),
                                                               .alignment = TextAlignment::Center,
                                                               .font = Font::custom("Gilroy-Medium", 16)});
                                                   })});
}

AnyView oneButtonAlert() {
  return ZStack({screenBehind(), CustomAlert<>(
                                     Binding<bool>::constant(true), "OK", {}, [] { return AnyView(Text("Closed")); },
                                     [] { return AnyView(Text("This restaurant is not taking orders right now.")); })});
}

AnyView toast() { return ToastModifier(screenBehind(), Binding<bool>::constant(true), "Added to your basket"); }

using yumbora::testing::ControlSample;

// The name, size and builder of each drawing; a new overlay needs an entry here and a stored PNG.
const ControlSample kSamples[] = {
    {"custom-alert-view", {320, 360}, twoButtonAlert},
    {"custom-alert", {320, 360}, oneButtonAlert},
    {"toast", {320, 200}, toast},
};

// The base class installs the resources once for the suite and removes the asset catalogue and
// image provider after its last test.
class AlertToastReference : public yumbora::testing::ReferenceDrawingTest<ControlSample> {};

TEST_P(AlertToastReference, MatchesTheStoredDrawing) { yumbora::testing::expectControlDrawingMatches(GetParam()); }

// GoogleTest wants unique names of letters, digits and underscores, so a hyphenated name such as
// "custom-alert" cannot be used as it stands.
INSTANTIATE_TEST_SUITE_P(Overlays, AlertToastReference, ::testing::ValuesIn(kSamples),
                         yumbora::testing::controlSampleName);

}  // namespace alert_toast_reference_test
}  // namespace yumbora
