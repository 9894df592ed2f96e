/*
 * Checks the segmented control: how its tabs share the width, how the selected tab is marked, and
 * what a tap writes. The fixture keeps the selected text outside the view and links it by a
 * binding, so a test can change it from its side and read what the control wrote. Calling show
 * again on the same fixture reuses the window, which is how the tests tell view state from values
 * read through the binding.
 */
#include "ui/SegmentView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace segment_view_test {

using namespace platform::ui;
using testing_support::Window;

// Also the default of the fixture's show, so the selected label is expected in this font and the
// others in Gilroy-Regular of the same size.
const Font kSelectedFont = Font::custom("Gilroy-SemiBold", 20);

struct Fixture {
  std::shared_ptr<std::string> selected = std::make_shared<std::string>("Active");
  Window window{{300, 200}};

  void show(std::vector<std::string> list, bool underline, Font font = kSelectedFont) {
    // The two closures share ownership of the string, so the binding does not depend on the
    // fixture object.
    auto held = selected;
    window.show(SegmentView(std::move(list),
                            Binding<std::string>([held] { return *held; }, [held](std::string v) { *held = v; }),
                            std::move(font), underline)
                    .accessibilityIdentifier("segments"));
  }
  // Null while no tab matches the selected text.
  const Node* indicator() const { return window.host.findIdentifier("Tab"); }
  std::vector<Node*> tabs() const { return window.host.findAllType("Button"); }
};

TEST(SegmentView, TabsShareTheWidthAndTheControlIsTwentyHigh) {
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{"Active", "Completed"}, std::vector<std::string>{"A", "Much longer title", "C"}}) {
    Fixture f;
    f.show(list, true);
    const auto tabs = f.tabs();
    ASSERT_EQ(tabs.size(), list.size());
    // An equal share whatever the titles: 300 / 2 = 150 points each, or 300 / 3 = 100 even for the
    // longer title.
    for (const Node* tab : tabs) EXPECT_NEAR(tab->frame().width(), 300.0 / list.size(), 1e-9);
    EXPECT_EQ(f.window.frameOf("segments").height(), 20);
  }
}

TEST(SegmentView, EmptyListStillTakesTwentyPoints) {
  Fixture f;
  f.show({}, true);
  EXPECT_TRUE(f.tabs().empty());
  EXPECT_EQ(f.window.frameOf("segments").height(), 20);
}

TEST(SegmentView, SelectionStylesAndIndicator) {
  // indicatorInset is the distance on each side between the tab's edge and the line; it is not
  // read when no indicator is expected.
  struct Case {
    const char* name;
    std::string selected;
    bool underline;
    bool indicator;
    double indicatorInset;
  };
  const std::vector<Case> cases = {
      {"base line on: indicator spans the tab", "Completed", true, true, 0},
      {"base line off: indicator inset 10", "Active", false, true, 10},
      {"nothing selected: no indicator", "", true, false, 0},
      {"unknown text: no indicator", "Other", false, false, 0},
  };
  for (const auto& c : cases) {
    Fixture f;
    *f.selected = c.selected;
    f.show({"Active", "Completed"}, c.underline);
    const Node* indicator = f.indicator();
    ASSERT_EQ(indicator != nullptr, c.indicator) << c.name;
    const std::string dump = f.window.host.dump();
    // This fill stands for the base line, so it must be in the dump exactly when the underline is
    // asked for, whether or not a tab is selected.
    EXPECT_EQ(dump.find("fill=DarkTextColor") != std::string::npos, c.underline) << c.name << "\n" << dump;
    if (indicator) {
      const Node* tab = c.selected == "Active" ? f.tabs()[0] : f.tabs()[1];
      // Picks the line by position: a Rectangle whose centre lies within the indicator's frame. If
      // several match, the last one found counts, and back() needs at least one.
      const Node* line = f.window.host
                             .findAll([indicator](const Node& n) {
                               return n.typeName() == "Rectangle" && indicator->frame().contains(n.frame().center());
                             })
                             .back();
      // With two tabs in 300 points a tab is 150 wide, so an inset of 10 leaves a line of 150 - 2
      // * 10 = 130.
      EXPECT_NEAR(line->frame().width(), tab->frame().width() - 2 * c.indicatorInset, 1e-9) << c.name;
      EXPECT_EQ(line->frame().height(), 5) << c.name;
      EXPECT_NE(dump.find("\"" + c.selected + "\" font=Gilroy-SemiBold 20"), std::string::npos) << c.name;
    }
    // Labels that are not selected keep the regular font. For an empty or unknown selection that
    // means both of them.
    for (const char* other : {"Active", "Completed"}) {
      if (c.selected == other) continue;
      const Node* text = f.window.host.findText(other);
      ASSERT_NE(text, nullptr);
      EXPECT_NE(dump.find("\"" + std::string(other) + "\" font=Gilroy-Regular 20"), std::string::npos) << c.name;
    }
  }
}

TEST(SegmentView, TapWritesTheTabText) {
  Fixture f;
  f.show({"Active", "Completed"}, true);
  f.window.host.tap(f.tabs()[1]);
  EXPECT_EQ(*f.selected, "Completed");
  *f.selected = "elsewhere";
  // The value was changed behind the control first. Otherwise "Completed" would still be there
  // from the first tap, and the check below would pass without a second write.
  f.window.host.tap(f.tabs()[1]);
  EXPECT_EQ(*f.selected, "Completed") << "the selected tab writes itself again";
}

TEST(SegmentView, NewInputsFromTheScreenDoNotReachAControlOnScreen) {
  Fixture f;
  f.show({"Active", "Completed"}, true);
  *f.selected = "Completed";
  // Goes to the same window, so the control already on screen is updated and not made anew.
  f.show({"One", "Two", "Three"}, false, Font::custom("Gilroy-Medium", 20));
  EXPECT_EQ(f.tabs().size(), 2u) << "the list is view state";
  EXPECT_EQ(f.window.host.findText("One"), nullptr);
  ASSERT_NE(f.indicator(), nullptr);
  // The second of two tabs starts at 300 / 2 = 150.
  EXPECT_GE(f.indicator()->frame().minX(), 150) << "the binding does move the selection";
  EXPECT_NE(f.window.host.dump().find("\"Completed\" font=Gilroy-SemiBold 20"), std::string::npos)
      << "the font is view state";
}

}  // namespace segment_view_test
}  // namespace yumbora
