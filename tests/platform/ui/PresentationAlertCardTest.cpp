/*
 * Shows alerts and action sheets on a test host and checks button order, frames, colours and what
 * a tap does. AlertScreen attaches the dialog to its own shown state and swaps each button's
 * action for one that logs the title, so a test can see both that the dialog closed and which
 * action ran. Frames are looked up by the identifier "alert." plus the title. Catalogues are
 * installed for the whole process, so a test that installs them must take them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/PngWriter.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/AlertCard.h"
#include "tests/support/ReferenceImage.h"

// How alerts and action sheets lay out their cards and buttons.
namespace platform::ui {
namespace presentation_alert_card_test {

using Log = std::vector<std::string>;

struct AlertScreen : View<AlertScreen> {
  AlertScreen(std::shared_ptr<Log> l, std::vector<AlertButton> b, bool sheet = false)
      : log(std::move(l)), buttons(std::move(b)), actionSheet(sheet) {}
  std::shared_ptr<Log> log;
  std::vector<AlertButton> buttons;
  bool actionSheet;
  // Starts true, so the dialog is already up at the first layout and no test has to open it.
  State<bool> shown{true};
  AnyView body() const {
    auto l = log;
    std::vector<AlertButton> logged = buttons;
    // Works on a copy, since body is const and may run many times. The title is captured by value
    // because b is only a reference into a local vector.
    for (auto& b : logged) b.action = [l, title = b.title] { l->push_back(title); };
    // The text behind the dialog follows the binding, so "alert down" proves that shown was
    // written and not just that the card vanished.
    AnyView screen = Text(shown.get() ? "alert up" : "alert down");
    if (actionSheet) return screen.confirmationDialog("Change photo", shown.binding(), logged, "Choose a source");
    return screen.alert("Delete address?", shown.binding(), logged, "This address will be removed.");
  }
};

// A button that is not found gives an empty Rect instead of a crash, so a caller comparing two
// frames should first check that one has a size.
Rect frameOf(TestHost& host, const std::string& title) {
  Node* button = host.findIdentifier("alert." + title);
  return button ? button->frame() : Rect{};
}

TEST(AlertCard, ButtonOrderFollowsThePlatform) {
  auto titles = [](std::vector<AlertButton> buttons) {
    std::vector<std::string> out;
    // Must be worked out before the next line, which moves the buttons away and leaves nothing to
    // measure.
    const bool sideBySide = alertButtonsSideBySide(buttons);
    for (const auto& b : alertButtonOrder(std::move(buttons), sideBySide)) out.push_back(b.title);
    return out;
  };
  using Titles = std::vector<std::string>;
  // An alert given no buttons still gets one, titled OK, so it can be closed.
  EXPECT_EQ(titles({}), Titles{"OK"});
  EXPECT_EQ(titles({{"Delete", ButtonRole::Destructive}, {"Cancel", ButtonRole::Cancel}}),
            (Titles{"Cancel", "Delete"}));
  // With no cancel role among two short titles, the order given is kept.
  EXPECT_EQ(titles({{"Yes"}, {"No"}}), (Titles{"Yes", "No"}));
  // Three buttons stack, and cancel moves from first to last.
  EXPECT_EQ(titles({{"Cancel", ButtonRole::Cancel}, {"Camera"}, {"Library"}}), (Titles{"Camera", "Library", "Cancel"}));
  EXPECT_EQ(titles({{"Start new basket?", ButtonRole::Destructive}, {"Cancel", ButtonRole::Cancel}}),
            (Titles{"Start new basket?", "Cancel"}))
      << "a title too long for half the card stacks the two, cancel last";
}

TEST(AlertCard, ButtonsTakeTheAppsAccentColourWhereItNamesOne) {
  struct Case {
    const char* name;
    bool appCatalog;
    Color cancel;
  };
  const Case cases[] = {{"no accent named: the system's", false, colors::accent},
                        {"the app's accent colour", true, Color::hex(0xD0330D)}};
  for (const auto& c : cases) {
    // Installed before the host is built, so the app's colours are in place for the first layout.
    if (c.appCatalog) ResourceCatalog::install();
    auto log = std::make_shared<Log>();
    TestHost host{AnyView(AlertScreen(log, {{"Delete", ButtonRole::Destructive}, {"Cancel", ButtonRole::Cancel}}))};
    const Color cancel = host.findText("Cancel")->environment().foregroundColor.value_or(Color{});
    // One step of an 8-bit channel is about 0.004, so a tolerance of 0.001 forgives rounding but
    // still tells neighbouring colours apart.
    EXPECT_NEAR(cancel.red, c.cancel.red, 1e-3) << c.name;
    EXPECT_NEAR(cancel.green, c.cancel.green, 1e-3) << c.name;
    EXPECT_NEAR(cancel.blue, c.cancel.blue, 1e-3) << c.name;
    EXPECT_EQ(host.findText("Delete")->environment().foregroundColor, colors::redText) << c.name;
    // Done at the end of each pass, so neither the next case nor a later test inherits the app's
    // accent.
    AssetCatalog::install(nullptr);
    ImageProvider::install(nullptr);
  }
}

TEST(AlertCard, TwoButtonsSitSideBySideInACentredCard) {
  auto log = std::make_shared<Log>();
  TestHost host{AnyView(AlertScreen(log, {{"Delete", ButtonRole::Destructive}, {"Cancel", ButtonRole::Cancel}}))};
  Rect cancel = frameOf(host, "Cancel"), remove = frameOf(host, "Delete");
  // Stops here if the button is missing: two empty frames would pass the equal-row check below.
  ASSERT_GT(cancel.width(), 0);
  // One row, cancel on the left, splitting the 270-point card.
  EXPECT_DOUBLE_EQ(cancel.minY(), remove.minY());
  // The comparison is strict, so there has to be some gap between the two, while their outer edges
  // still span the whole card.
  EXPECT_LT(cancel.maxX(), remove.minX());
  EXPECT_NEAR(remove.maxX() - cancel.minX(), 270, 0.5);
  EXPECT_NEAR(cancel.width(), remove.width(), 0.5);
  EXPECT_DOUBLE_EQ(cancel.height(), 44);
  EXPECT_NEAR((cancel.minX() + remove.maxX()) / 2, kDeviceWidth / 2, 0.5);
  // The title and message sit above the buttons, centred.
  Rect title = host.findText("Delete address?")->frame(),
       message = host.findText("This address will be removed.")->frame();
  EXPECT_LT(title.maxY(), message.minY());
  EXPECT_LT(message.maxY(), cancel.minY());
  EXPECT_NEAR(title.midX(), kDeviceWidth / 2, 0.5);
  // Roles: destructive in red, cancel in the accent colour and heavier.
  EXPECT_EQ(host.findText("Delete")->environment().foregroundColor, colors::redText);
  EXPECT_EQ(host.findText("Cancel")->environment().foregroundColor, colors::accent);

  // The dimmed backdrop takes a tap and does nothing; a button closes the alert and runs its action.
  EXPECT_FALSE(host.tap(Point{20, 100}));
  EXPECT_NE(host.findText("Delete address?"), nullptr);
  ASSERT_TRUE(host.tapText("Delete"));
  // A single entry also shows that the earlier tap on the backdrop ran no action.
  EXPECT_EQ(*log, Log{"Delete"});
  EXPECT_NE(host.findText("alert down"), nullptr);
  EXPECT_EQ(host.findText("Delete address?"), nullptr);
}

TEST(AlertCard, OtherCountsAndLongTitlesStackWithCancelLast) {
  struct Case {
    std::vector<AlertButton> buttons;
    std::vector<std::string> topToBottom;
  } cases[] = {
      {{{"Cancel", ButtonRole::Cancel}, {"Call"}, {"Message"}}, {"Call", "Message", "Cancel"}},
      {{{"Cancel", ButtonRole::Cancel}, {"Start new basket?"}}, {"Start new basket?", "Cancel"}},
      {{{"Understood"}}, {"Understood"}},
      {{}, {"OK"}},
  };
  for (const auto& c : cases) {
    // The cases have no names, so a failure is labelled with the top button's title.
    SCOPED_TRACE(c.topToBottom.front());
    auto log = std::make_shared<Log>();
    TestHost host{AnyView(AlertScreen(log, c.buttons))};
    // Each button must start lower than the one before it, which checks the stacking order without
    // fixing the row heights.
    double previous = 0;
    for (const auto& title : c.topToBottom) {
      Rect frame = frameOf(host, title);
      EXPECT_NEAR(frame.width(), 270, 0.5) << title;
      EXPECT_GT(frame.minY(), previous) << title;
      previous = frame.minY();
    }
    // The last button closes the alert like the others.
    ASSERT_TRUE(host.tapText(c.topToBottom.back()));
    EXPECT_NE(host.findText("alert down"), nullptr);
  }
}

TEST(AlertCard, AnActionSheetRisesFromTheBottomWithCancelApart) {
  auto log = std::make_shared<Log>();
  TestHost host{AnyView(
      AlertScreen(log, {{"Cancel", ButtonRole::Cancel}, {"Camera"}, {"Remove photo", ButtonRole::Destructive}}, true))};
  Rect camera = frameOf(host, "Camera"), remove = frameOf(host, "Remove photo"), cancel = frameOf(host, "Cancel");
  // The extra point lets the two rows touch or overlap by a hairline; the gap above cancel has to
  // be more than 4 points.
  EXPECT_LT(camera.maxY(), remove.minY() + 1);
  // The cancel button is in a group of its own, just above the home indicator.
  EXPECT_GT(cancel.minY(), remove.maxY() + 4);
  EXPECT_NEAR(cancel.maxY(), kDeviceHeight - kSafeAreaBottom, 0.5);
  // The button is 16 points narrower than the screen, unlike the fixed 270 points of an alert
  // card.
  EXPECT_NEAR(cancel.width(), kDeviceWidth - 16, 0.5);
  EXPECT_LT(host.findText("Change photo")->frame().maxY(), camera.minY());
  ASSERT_TRUE(host.tapText("Cancel"));
  EXPECT_EQ(*log, Log{"Cancel"});
}

TEST(AlertCard, MatchesTheStoredDrawing) {
  ResourceCatalog::install();
  installPngWriting();
  auto log = std::make_shared<Log>();
  // A small host without insets keeps the picture to the card and its backdrop: 320 by 360 points
  // at scale 2 is 640 by 720 pixels.
  TestHost host(Size{320, 360}, EdgeInsets{});
  host.show(AnyView(AlertScreen(log, {{"Cancel", ButtonRole::Cancel}, {"Delete", ButtonRole::Destructive}})));
  yumbora::testing::expectMatchesReference(
      host, 2, yumbora::testing::referenceFolder("platform/ui/reference") / "alert-card@2x.png", "yumbora-actual-");
  AssetCatalog::install(nullptr);
  ImageProvider::install(nullptr);
}

}  // namespace presentation_alert_card_test
}  // namespace platform::ui
