/*
 * Builds small views out of the app's controls and compares the drawing of each with a stored
 * picture. A builder function puts several controls or states on one canvas, and the sample table
 * pairs it with a name and a size. The parameterised test then runs once for each row of that
 * table. The bindings are constants, so a drawing depends on the builder alone and not on earlier
 * input.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "tests/ui/ControlDrawing.h"
#include "ui/Buttons.h"
#include "ui/Chip.h"
#include "ui/Decorations.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/PassWordFieldX.h"
#include "ui/SegmentView.h"
#include "ui/StarsRatingView.h"
#include "ui/StepperView.h"
#include "ui/TextFieldX.h"
#include "ui/WrappingHStack.h"

namespace yumbora {
namespace reference_images_test {

using namespace platform::ui;

// Each control is drawn by the test host in its main states and compared with its stored PNG in
// tests/ui/reference/. Run with YUMBORA_UPDATE_REFERENCES=1 to write the current drawings as the new references.

const Font kLabelFont = Font::custom("Fredoka-SemiBold", 16);

// The first button gets its background from outside: a corner radius of 25 is half its height of
// 50, which rounds the ends fully. The second has just its height fixed at 44 and leaves its width
// to the layout. The round buttons appear in two sizes, 42 and 60, so a change in how the icon
// scales shows up.
AnyView buttons() {
  return VStack({.spacing = 12},
                {AnyView(ButtonX{.text = "Continue", .textColor = colors::white, .font = kLabelFont, .height = 50})
                     .background(RoundedRectangle(25, CornerStyle::Continuous).fill(namedColor("MainColor"))),
                 AnyView(ButtonTextWithIconFullFrameX{.text = "Add card",
                                                      .textColor = colors::white,
                                                      .font = kLabelFont,
                                                      .icon = Image("ic_add"),
                                                      .backgroundColor = namedColor("MainColor")})
                     .frame(std::nullopt, 44),
                 HStack({RoundedButton{
                             .imageName = {"ic_leftArrow"}, .backgroundColor = namedColor("BGColor"), .size = 42},
                         RoundedButton{.imageName = {"ic_QR"}, .backgroundColor = namedColor("BGColor"), .size = 60},
                         ButtonTextWithIconX{.text = "Reorder",
                                             .textColor = colors::white,
                                             .font = kLabelFont,
                                             .backgroundColor = colors::black}})})
      .padding(12);
}

// The counts 1 and 12 cover both minus labels, the delete image at one and the "-" sign above it.
// The rating 3.5 draws three full stars, a half one and an empty one. Five stars of 10 points with
// gaps of 1 are 54 points wide, 162 after scaling by 3, so the frame of 200 leaves room for the
// enlarged row. The segments have their second tab selected and the base line on.
AnyView steppersAndStars() {
  return VStack({.spacing = 12}, {HStack({StepperView{.quantityNumber = Binding<std::int64_t>::constant(1)},
                                          StepperView{.quantityNumber = Binding<std::int64_t>::constant(12)}}),
                                  StarsRatingView(Binding<double>::constant(3.5), false, namedColor("MainColor"))
                                      .scaleEffect(3)
                                      .frame(200, 40),
                                  SegmentView({"Active", "Completed"}, Binding<std::string>::constant("Completed"),
                                              Font::custom("Gilroy-SemiBold", 20), true)})
      .padding(12);
}

// The headers are stacked without gaps, so a change in the height of one moves those below it. The
// spacer takes the rest of the canvas and keeps them at the top.
AnyView headers() {
  return VStack(
      {.spacing = 0},
      {HeaderView(HeaderTypes::normal, "Settings"), HeaderView(HeaderTypes::normalWithLiner, "Payment"),
       HeaderView(HeaderTypes::tabbarheader, "Hello"), HeaderView(HeaderTypes::center, "Verification Code"), Spacer()});
}

// The same text field is drawn empty and filled, so that both the placeholder and the entered text
// are covered. The password field gets a value as well, since an empty one would not show how its
// characters are drawn.
AnyView inputs() {
  return VStack({.spacing = 12}, {TextFieldX(Binding<std::string>::constant(""), "Email", "email", true,
                                             KeyboardType::EmailAddress, INT64_MAX),
                                  TextFieldX(Binding<std::string>::constant("ann@example.com"), "Email", "email", true,
                                             KeyboardType::EmailAddress, INT64_MAX),
                                  PassWordFieldX(Binding<std::string>::constant("secret"), false, "Password")})
      .padding(12);
}

// The wrapping stack calls its closure for each string and arranges the resulting labels. With 12
// points of padding on both sides they have 300 - 24 = 276 points of width, so changing the canvas
// width or the padding may move the line breaks.
AnyView decorations() {
  return VStack({.spacing = 8},
                {CardShadowBackground(Text("A card of content").font(Font::custom("Gilroy-Medium", 15))),
                 DividerWithText(), NormalDivider(),
                 WrappingHStack::collection(std::vector<std::string>{"Vegan", "Gluten free", "Halal", "Spicy", "Nuts"},
                                            Leading, WrappingHStack::Spacing::constant(8), 8,
                                            [](const std::string& t) {
                                              // The padding comes before the background, so the
                                              // capsule is filled behind the padded label and not
                                              // just behind the letters.
                                              return Text(t)
                                                  .font(Font::custom("Gilroy-Medium", 14))
                                                  .padding(EdgeInsets{4, 10, 4, 10})
                                                  .background(Capsule().fill(namedColor("BGColor")));
                                            })})
      .padding(12);
}

// Has no padding of its own, unlike most of the other builders, so the drawing shows the margins
// of the view itself over the full canvas width.
AnyView emptyState() {
  return NotFoundView({"ic_add"}, "No orders yet", Font::custom("Gilroy-SemiBold", 22),
                      "Your orders will show here once you have placed one");
}

// A chip unselected and selected with the default colours, then an outline-only one in both states.
AnyView chips() {
  // The font and the padding belong to the label, because the chips below are given finished
  // content and no text settings.
  auto label = [](const std::string& text) {
    return AnyView(Text(text).font(kLabelFont)).padding(EdgeInsets{10, 20, 10, 20});
  };
  // In the second row both fills are clear, so the fill cannot tell the two states apart there;
  // the drawing has to show the selection by other means.
  return VStack({.spacing = 12},
                {HStack({.spacing = 8},
                        {Chip{.label = label("Vegan")}, Chip{.label = label("Halal"), .isSelected = true}}),
                 HStack({.spacing = 8},
                        {Chip{.label = label("1 Mile"), .fill = colors::clear, .selectedFill = colors::clear},
                         Chip{.label = label("2 Mile"),
                              .isSelected = true,
                              .fill = colors::clear,
                              .selectedFill = colors::clear}})})
      .padding(12);
}

using yumbora::testing::ControlSample;

// Holds the builder functions, not finished views, so a view is made when its sample is drawn. A
// new row becomes a test of its own without further code, but it needs a stored drawing to compare
// with. The size is part of the picture: changing it calls for a new reference.
const ControlSample kSamples[] = {
    {"buttons", {300, 200}, buttons},
    {"steppers-stars-segments", {300, 200}, steppersAndStars},
    {"headers", {390, 330}, headers},
    {"inputs", {320, 280}, inputs},
    {"decorations", {300, 330}, decorations},
    {"empty-state", {390, 480}, emptyState},
    {"chips", {300, 140}, chips},
};

// Gives the suite its own name; the base template supplies the parameter that GetParam returns.
class ControlReference : public yumbora::testing::ReferenceDrawingTest<ControlSample> {};

TEST_P(ControlReference, MatchesTheStoredDrawing) { yumbora::testing::expectControlDrawingMatches(GetParam()); }

// The naming function replaces the plain index in the test name. GoogleTest accepts only letters,
// digits and underscores there and wants the names to be unique, while some sample names contain
// hyphens.
INSTANTIATE_TEST_SUITE_P(Controls, ControlReference, ::testing::ValuesIn(kSamples),
                         yumbora::testing::controlSampleName);

}  // namespace reference_images_test
}  // namespace yumbora
