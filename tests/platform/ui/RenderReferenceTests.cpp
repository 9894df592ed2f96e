/*
 * Draws sample view trees in a test host and compares each drawing with a stored PNG. A row of the
 * sample table pairs a view-building function with a window size and a scale, and the
 * parameterised test makes one test case of each row. The row's name and scale together form both
 * the PNG's file name and the test's name, so that pair has to be unique in the table. The cases
 * share nothing but the table: each builds its own host and its own view tree.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "tests/support/ReferenceImage.h"

namespace platform::ui {
namespace render_reference_tests {

namespace fs = std::filesystem;

// Each sample view is drawn by the test host and compared with its stored PNG in tests/platform/ui/reference/.
// Run with YUMBORA_UPDATE_REFERENCES=1 to write the current drawings as the new references.
fs::path referenceFolder() { return yumbora::testing::referenceFolder("platform/ui/reference"); }

struct Sample {
  const char* name;
  Size window;
  // Cut to an int wherever a name is made from it, so 1.5 would take the same names as 1. Keep to
  // whole numbers.
  double scale;
  AnyView (*view)();
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Sample's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name << " at " << sample.scale << "x"; }

// The padding takes 12 from each side of the 240-point window, which leaves 216 for the two
// sentences, so they have to wrap. The last text is held to one line instead, and shares its row
// with the two prices.
AnyView textWrapping() {
  return VStack({.alignment = Leading, .spacing = 8},
                {Text("Fresh food from the kitchens of your town, brought to your door while it is still hot.")
                     .font(Font::custom("Gilroy-Medium", 15))
                     .foregroundColor(namedColor("TextColor")),
                 Text("Centred lines stay centred when they wrap onto a second line")
                     .font(Font::system(13))
                     .multilineTextAlignment(TextAlignment::Center)
                     .foregroundColor(namedColor("DarkTextColor")),
                 HStack({Text("£12.50").strikethrough().foregroundColor(namedColor("DarkTextColor")),
                         Text("£9.99").underline().foregroundColor(namedColor("MainColor")),
                         Text("A line that is far too long to fit").lineLimit(1)})})
      .padding(12)
      .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading});
}

// The order of the modifiers matters: the height is fixed first, the width stretched next, and the
// background or outline put on last, so that it follows the stretched button and not just its
// label. The radius of 25 is half the height of 50, which gives the first button round ends.
AnyView buttons() {
  return VStack(
             {.spacing = 12},
             {Button(Text("Continue").font(Font::custom("Fredoka-SemiBold", 16)).foregroundColor(colors::white), [] {})
                  .frame(std::nullopt, 50)
                  .frame(FrameOptions{.maxWidth = kInfinity})
                  .background(RoundedRectangle(25, CornerStyle::Continuous).fill(namedColor("MainColor"))),
              Button(Text("Skip").font(Font::custom("Gilroy-SemiBold", 15)).foregroundColor(namedColor("MainColor")),
                     [] {})
                  .frame(std::nullopt, 44)
                  .frame(FrameOptions{.maxWidth = kInfinity})
                  .overlay(Capsule().stroke(namedColor("MainColor"), 1.5)),
              HStack({.spacing = 12}, {Image::systemName("chevron.down")
                                           .renderingMode(RenderingMode::Template)
                                           .foregroundColor(namedColor("TextColor"))
                                           .frame(44, 44)
                                           .background(Circle().fill(namedColor("BGColor"))),
                                       Image("ic_increes").frame(32, 32), Image("ic_decress").frame(32, 32)})})
      .padding(16);
}

// The gradient runs from -0.5 to 1.5 of the shape's height, so the shape shows its middle half:
// the top edge lies a quarter of the way between the two colours, the bottom edge three quarters.
AnyView shapes() {
  return HStack(
             {.spacing = 16},
             {Circle().fill(namedColor("AppGreenColor")).frame(60, 60).shadow(Color::rgb(0, 0, 0, 0.4), 6, 0, 4),
              fillGradient(RoundedRectangle(16),
                           LinearGradientView::colors({namedColor("MainColor"), Color::hex(0xFFD166)},
                                                      UnitPoint{0.5, -0.5}, UnitPoint{0.5, 1.5}))
                  .frame(70, 90)
                  .shadow(Color::rgb(0, 0, 0, 0.25), 10, 4, 6),
              VStack({.spacing = 10}, {RoundedRectangle(12, CornerStyle::Continuous)
                                           .stroke(namedColor("TextColor"), StrokeStyle{.lineWidth = 3, .dash = {6, 4}})
                                           .frame(60, 40),
                                       Rectangle().fill(namedColor("DarkRed")).frame(60, 30).opacity(0.5)})})
      .padding(20);
}

// The clip comes after the frame, so what scaledToFill lets spill over the 160 x 70 frame is cut
// off by a shape of the frame's size. The second picture is fitted inside its frame instead.
AnyView clippedImage() {
  return VStack({.spacing = 12},
                {Image("ic_welcome").resizable().scaledToFill().frame(160, 70).clipShape(RoundedRectangle(14)),
                 Image("ic_logo").resizable().scaledToFit().frame(120, 50).clipShape(Circle())})
      .padding(12);
}

// A new row needs a stored PNG of its own before its test can pass. Drawing one view at two scales
// keeps the layout and changes the pixels under it.
const Sample kSamples[] = {
    {"text-wrapping", {240, 200}, 1, textWrapping},
    {"text-wrapping", {240, 200}, 2, textWrapping},
    {"buttons", {240, 200}, 1, buttons},
    {"buttons", {240, 200}, 3, buttons},
    {"shapes", {260, 150}, 2, shapes},
    {"clipped-image", {190, 170}, 2, clippedImage},
};

class RenderReference : public yumbora::testing::ReferenceDrawingTest<Sample> {};

TEST_P(RenderReference, MatchesTheStoredDrawing) {
  const Sample& sample = GetParam();
  TestHost host(sample.window, EdgeInsets{});
  host.show(sample.view());
  const std::string file = std::string(sample.name) + "@" + std::to_string(int(sample.scale)) + "x.png";
  yumbora::testing::expectMatchesReference(host, sample.scale, referenceFolder() / file, "yumbora-actual-");
}

INSTANTIATE_TEST_SUITE_P(SampleViews, RenderReference, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so the hyphens are replaced: "clipped-image" at 2 becomes
                           // clipped_image_at_2x.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + "_at_" + std::to_string(int(info.param.scale)) + "x";
                         });

}  // namespace render_reference_tests
}  // namespace platform::ui
