/*
 * Drives a slider through a test host with synthetic touches and checks the number it prints,
 * where its thumb is drawn and which editing callbacks fire. Tip keeps the value in State, so a
 * touch writes through the binding, the body runs again and the new text is what the tests search
 * for. Editing begin and end go to a log shared between the view and the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/host/TestHost.h"

namespace platform::ui {
namespace picker_slider_test {

struct Tip : View<Tip> {
  Tip(std::shared_ptr<std::vector<std::string>> l, SliderOptions o) : log(std::move(l)), options(std::move(o)) {}
  std::shared_ptr<std::vector<std::string>> log;
  SliderOptions options;
  State<double> value{0};
  AnyView body() const {
    auto o = options;
    // Replaces whatever callback the options carried. The log pointer is captured by value, so the
    // callback does not refer back to the view.
    o.onEditingChanged = [l = log](bool editing) { l->push_back(editing ? "begin" : "end"); };
    char text[32];
    // %g drops trailing zeros, so 1.0 prints as "value 1", the form the expected strings use.
    std::snprintf(text, sizeof text, "value %g", value.get());
    // 228 points leave 200 of travel once half a thumb, 14 points, is taken off each end.
    return VStack({Slider(value.binding(), o).frame(228, {}), Text(text)});
  }
};

TEST(PickerSliders, DraggingSetsTheValueByTheTouchSnappedAndClamped) {
  struct Case {
    const char* name;
    SliderOptions options;
    double toFraction;
    const char* expected;
  } cases[] = {
      {"half way", {}, 0.5, "value 0.5"},
      {"past the end", {}, 1.5, "value 1"},
      {"before the start", {}, -0.5, "value 0"},
      {"range and step", {.minimum = 10, .maximum = 20, .step = 5}, 0.6, "value 15"},
  };
  // In the last case 0.6 of the way from 10 to 20 is 16, and the step of 5 snaps it to 15.
  for (const auto& c : cases) {
    auto log = std::make_shared<std::vector<std::string>>();
    TestHost host{AnyView(Tip(log, c.options))};
    Node* slider = host.findIdentifier("slider");
    ASSERT_NE(slider, nullptr);
    Rect f = slider->frame();
    // The thumb's centre travels between half a thumb from each end (the track is 200 points of travel).
    double y = f.midY(), x0 = f.minX() + 14;
    host.drag({x0, y}, {x0 + 200 * c.toFraction, y});
    EXPECT_NE(host.findText(c.expected), nullptr) << c.name;
    EXPECT_EQ(*log, (std::vector<std::string>{"begin", "end"})) << c.name;
  }
}

// The thumb is the picture asked for, where the value puts it; a press on the track moves it at once.
TEST(PickerSliders, AThumbPictureTakesTheDiscsPlaceAndAPressMovesIt) {
  auto log = std::make_shared<std::vector<std::string>>();
  SliderOptions options;
  options.thumbImage = "slider_dot";
  TestHost host{AnyView(Tip(log, options))};
  Node* thumb = host.findType("Image");
  ASSERT_NE(thumb, nullptr);
  EXPECT_NE(host.dump().find("slider_dot"), std::string::npos) << host.dump();
  EXPECT_EQ(host.findType("Circle"), nullptr) << "no disc beside the picture";
  const Rect track = host.findIdentifier("slider")->frame();
  EXPECT_NEAR(thumb->drawnFrame().minX(), track.minX(), 0.5);

  ASSERT_TRUE(host.pressDown({track.minX() + 14 + 100, track.midY()}));
  EXPECT_NE(host.findText("value 0.5"), nullptr) << "the press sets the value where it went down";
  // The thumb's centre is at 14 + 100, so its left edge, half a thumb back, is at 100.
  EXPECT_NEAR(host.findType("Image")->drawnFrame().minX(), track.minX() + 100, 0.5);
  ASSERT_TRUE(host.pressUp({track.minX() + 14 + 100, track.midY()}));
  EXPECT_EQ(*log, (std::vector<std::string>{"begin", "end"}));
}

}  // namespace picker_slider_test
}  // namespace platform::ui
