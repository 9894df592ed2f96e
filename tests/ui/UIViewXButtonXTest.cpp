/*
 * Checks how the properties of UIViewX and UIButtonX reach the layer behind them: which setters
 * write to it, which leave it alone and which side effects they have. The tests call setters on a
 * new object and compare its layer with expected values or with a default-constructed Layer. The
 * two classes differ on purpose-built points such as masking and shadows, so a rule proved for one
 * must not be assumed for the other.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/uikit/Image.h"
#include "ui/UIButtonX.h"
#include "ui/UIViewX.h"

namespace yumbora {
namespace uiviewx_buttonx_test {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;
using uikit::ControlState;

// Construction does not push the properties' initial values into the layer; only a setter call
// does. Until then a getter and the layer may disagree.
TEST(UIViewX, ANewViewShowsTheLayersDefaultsUntilAPropertyIsSet) {
  UIViewX view(Rect{{0, 0}, {50, 50}});
  const uikit::Layer defaults{};
  EXPECT_EQ(view.layer().borderColor, defaults.borderColor);
  EXPECT_EQ(view.layer().shadowRadius, defaults.shadowRadius);
  EXPECT_EQ(view.layer().shadowOffset, defaults.shadowOffset);
  // The properties start at their own initial values all the same.
  EXPECT_EQ(view.borderColor(), colors::clear);
  EXPECT_EQ(view.shadowRadius(), 0);

  // Each setter is paired with a check of the layer field it must reach. Setting shadowRadius to
  // 0, its initial value, has to be applied too, so a setter must not skip a value that seems
  // unchanged.
  struct Case {
    const char* name;
    std::function<void(UIViewX&)> set;
    std::function<bool(const uikit::Layer&)> applied;
  } cases[] = {
      {"borderColor", [](UIViewX& v) { v.setBorderColor(colors::red); },
       [](const uikit::Layer& l) { return l.borderColor == colors::red; }},
      {"borderWidth", [](UIViewX& v) { v.setBorderWidth(2); },
       [](const uikit::Layer& l) { return l.borderWidth == 2; }},
      {"shadowOpacity", [](UIViewX& v) { v.setShadowOpacity(0.25); },
       [](const uikit::Layer& l) { return l.shadowOpacity == 0.25f; }},
      {"shadowColor", [](UIViewX& v) { v.setShadowColor(colors::blue); },
       [](const uikit::Layer& l) { return l.shadowColor == colors::blue; }},
      {"shadowRadius", [](UIViewX& v) { v.setShadowRadius(0); },
       [](const uikit::Layer& l) { return l.shadowRadius == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new view for each case, so that no earlier setter can make a check pass.
    UIViewX fresh;
    c.set(fresh);
    EXPECT_TRUE(c.applied(fresh.layer()));
  }
}

TEST(UIViewX, CornerRadiusLeavesMaskingAndShadowOffsetYOnlyTheVerticalPart) {
  UIViewX view;
  // The width 2 must survive the setter below, while the height goes from -3 to 4.
  view.layer().shadowOffset = {2, -3};
  view.setShadowOffsetY(4);
  EXPECT_EQ(view.layer().shadowOffset, (Size{2, 4}));
  EXPECT_EQ(view.shadowOffsetY(), 4);

  view.setCornerRadius(12);
  EXPECT_EQ(view.layer().cornerRadius, 12);
  // Rounding the corners does not clip the content of a UIViewX. Callers who want that set
  // clipsToBounds themselves, and a later radius of 0 does not undo it. UIButtonX ties the two
  // together.
  EXPECT_FALSE(view.layer().masksToBounds);
  view.setClipsToBounds(true);
  view.setCornerRadius(0);
  EXPECT_TRUE(view.layer().masksToBounds);
}

// The gradient object exists from the start, but with no colours. The first gradient setter fills
// in both colours and the direction, using initial values for whatever has not been set: a red
// first colour alone gives red to white, running downwards.
TEST(UIButtonX, TheGradientIsPaintedOnlyOnceAColourOrDirectionIsSet) {
  UIButtonX untouched;
  ASSERT_TRUE(untouched.layer().gradient);
  EXPECT_TRUE(untouched.layer().gradient->colors.empty());

  struct Case {
    const char* name;
    std::function<void(UIButtonX&)> set;
    std::vector<Color> colours;
    // Unit coordinates: (0, 0.5) to (1, 0.5) runs from left to right, (0, 0) to (0, 1) from top to
    // bottom.
    UnitPoint start, end;
  } cases[] = {
      // Both colours keep their initial white.
      {"horizontal only",
       [](UIButtonX& b) { b.setHorizontalGradient(true); },
       {colors::white, colors::white},
       {0, 0.5},
       {1, 0.5}},
      {"first colour",
       [](UIButtonX& b) { b.setFirstColor(colors::red); },
       {colors::red, colors::white},
       {0, 0},
       {0, 1}},
      {"both, then vertical again",
       [](UIButtonX& b) {
         // The second colour is set before the first to show that the result follows the
         // properties and not the call order. Going back to vertical keeps both colours.
         b.setHorizontalGradient(true);
         b.setSecondColor(colors::blue);
         b.setFirstColor(colors::green);
         b.setHorizontalGradient(false);
       },
       {colors::green, colors::blue},
       {0, 0},
       {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIButtonX button;
    c.set(button);
    const auto& gradient = *button.layer().gradient;
    EXPECT_EQ(gradient.colors, c.colours);
    EXPECT_EQ(gradient.startPoint, c.start);
    EXPECT_EQ(gradient.endPoint, c.end);
  }
}

// For a button the radius decides masking: 8 turns it on and 0 turns it off again.
TEST(UIButtonX, CornerRadiusMasksExactlyWhileAboveZeroAndShadowsAreOnlyKept) {
  UIButtonX button;
  button.setCornerRadius(8);
  EXPECT_EQ(button.layer().cornerRadius, 8);
  EXPECT_TRUE(button.layer().masksToBounds);
  button.setCornerRadius(0);
  EXPECT_FALSE(button.layer().masksToBounds);

  button.setBorderWidth(1);
  button.setBorderColor(colors::red);
  EXPECT_EQ(button.layer().borderWidth, 1);
  EXPECT_EQ(button.layer().borderColor, colors::red);

  // The shadow setters only store their values: the getter returns the new offset, while the layer
  // keeps its defaults.
  const uikit::Layer defaults{};
  button.setShadowOpacity(0.5);
  button.setShadowColor(colors::black);
  button.setShadowRadius(6);
  button.setShadowOffset({0, 4});
  EXPECT_EQ(button.shadowOffset(), (Size{0, 4}));
  EXPECT_EQ(button.layer().shadowOpacity, defaults.shadowOpacity);
  EXPECT_EQ(button.layer().shadowRadius, defaults.shadowRadius);
  EXPECT_EQ(button.layer().shadowOffset, defaults.shadowOffset);
}

// The colour acts on the image present at the time of the call and is not applied to one set
// afterwards. Set the image first, then the colour.
TEST(UIButtonX, ImageColorTintsOnlyAnImageShownWhenItIsSet) {
  UIButtonX button;
  button.setImageColor(colors::red);
  EXPECT_EQ(button.tintColor(), std::nullopt) << "nothing to tint yet";
  button.setImage(uikit::Image::named("ic_cart"), ControlState::Normal);
  EXPECT_FALSE(button.image(ControlState::Normal)->isTemplate) << "an image set later is not tinted";
  EXPECT_EQ(button.tintColor(), std::nullopt);

  // The same call works now that an image is there: the image becomes a template, which is drawn
  // in the tint colour, and keeps its source name.
  button.setImageColor(colors::red);
  EXPECT_TRUE(button.image(ControlState::Normal)->isTemplate);
  EXPECT_EQ(button.image(ControlState::Normal)->source.name, "ic_cart");
  EXPECT_EQ(button.tintColor(), colors::red);
  ASSERT_NE(button.imageView(), nullptr);
  // The image view must show the template as well, not just the image stored for the state.
  EXPECT_TRUE(button.imageView()->image()->isTemplate);

  // Clearing the colour leaves the tint as it was.
  button.setImageColor(std::nullopt);
  EXPECT_EQ(button.tintColor(), colors::red);
  // The property is cleared although the tint remains, so imageColor() does not tell what colour
  // is on screen.
  EXPECT_EQ(button.imageColor(), std::nullopt);
}

}  // namespace uiviewx_buttonx_test
}  // namespace yumbora
