/*
 * Shows and hides the loading overlay on bare views and checks its frames, colours, label and
 * touch handling. Each showLoader call adds one more overlay to the host it is given, and
 * hideLoader takes away those that are direct children of that host. The label of the latest
 * message sits in one slot shared by all hosts, so it can outlast a test unless a hide clears it.
 * The fixture's helpers reach the box and the indicator by their position inside the overlay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/uikit/ActivityIndicator.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Screen.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AppLoaderView.h"
#include "ui/UIViewX.h"

namespace yumbora {
namespace app_loader_view_test {

using namespace platform::ui;
namespace uikit = platform::ui::uikit;

const Rect kScreen = uikit::Screen::main().bounds;

// The host view of a screen, filling it, with the overlays it holds.
struct Loader : ::testing::Test {
  // The host is new for each test, so this hide is there for the shared label slot, which a hide
  // empties even when the host has no overlay.
  void SetUp() override {
    AssetCatalog::install(std::make_shared<testing_support::FixedAssets>());
    AppLoaderView::hideLoader(*host);
  }
  void TearDown() override { AppLoaderView::hideLoader(*host); }

  // Looks at direct children only, in subview order, so the newest overlay comes last and one
  // nested inside a child view is not counted.
  std::vector<std::shared_ptr<uikit::View>> overlays() const {
    std::vector<std::shared_ptr<uikit::View>> found;
    for (auto& v : host->subviews())
      if (v->tag() == AppLoaderView::kOverlayTag) found.push_back(v);
    return found;
  }
  // The box must be the overlay's first child, and the indicator the box's first. A missing child
  // or another type throws here and fails the test instead of giving a wrong view.
  static UIViewX& boxOf(uikit::View& overlay) { return dynamic_cast<UIViewX&>(*overlay.subviews().at(0)); }
  static uikit::ActivityIndicator& indicatorOf(uikit::View& overlay) {
    return dynamic_cast<uikit::ActivityIndicator&>(*boxOf(overlay).subviews().at(0));
  }
  // What the scaled indicator covers.
  static Rect visibleFrame(const uikit::View& view) {
    // The scale works about the centre, so the origin moves out by half the growth. A 37-point
    // square centred on (60, 60) at scale 2 covers 74 points from 60 - 37 = 23, which is the {23,
    // 23}, {74, 74} expected below.
    Rect f = view.frame();
    double s = view.transformScale();
    return {{f.midX() - f.width() * s / 2, f.midY() - f.height() * s / 2}, {f.width() * s, f.height() * s}};
  }

  std::shared_ptr<uikit::View> host = uikit::make<uikit::View>(kScreen);
};

// The expected boxes share the centre (195, 422): 135 + 60 and 362 + 60 for the 120-point box, 100
// + 95 and 327 + 95 for the 190-point message box. In compact form the overlay takes over that
// frame and the box moves to its origin.
TEST_F(Loader, EachFormBuildsItsOverlayBoxAndIndicatorFrames) {
  const Color dim = colors::black.opacity(0.5);
  struct Case {
    const char* name;
    bool whiteBackground, compact;
    std::optional<std::string> message;
    Rect overlay;
    Color overlayColour;
    Rect box;
    Color boxColour;
    Rect indicator;
  } cases[] = {
      {"plain",
       false,
       false,
       std::nullopt,
       kScreen,
       colors::clear,
       {{135, 362}, {120, 120}},
       colors::clear,
       {{23, 23}, {74, 74}}},
      {"white",
       true,
       false,
       std::nullopt,
       kScreen,
       colors::white,
       {{135, 362}, {120, 120}},
       colors::clear,
       {{23, 23}, {74, 74}}},
      {"compact",
       false,
       true,
       std::nullopt,
       {{135, 362}, {120, 120}},
       colors::clear,
       {{0, 0}, {120, 120}},
       colors::clear,
       {{23, 23}, {74, 74}}},
      // The dimming replaces the white background.
      {"message on white",
       true,
       false,
       "Loading",
       kScreen,
       dim,
       {{100, 327}, {190, 190}},
       colors::white,
       {{60, 25}, {70, 70}}},
      {"message", false, false, "Loading", kScreen, dim, {{100, 327}, {190, 190}}, colors::white, {{60, 25}, {70, 70}}},
      // Compact keeps the overlay to the box, here the message box, with the box inside it.
      {"compact message",
       false,
       true,
       "Loading",
       {{100, 327}, {190, 190}},
       colors::clear,
       {{0, 0}, {190, 190}},
       colors::white,
       {{60, 25}, {70, 70}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppLoaderView::showLoader(*host, c.whiteBackground, c.compact, c.message);
    auto shown = overlays();
    // A fatal check, because the next line takes the first element. It holds for later cases only
    // because each round ends with a hide.
    ASSERT_EQ(shown.size(), 1u);
    uikit::View& overlay = *shown[0];
    EXPECT_EQ(overlay.frame(), c.overlay);
    EXPECT_EQ(overlay.backgroundColor(), c.overlayColour);
    EXPECT_EQ(boxOf(overlay).frame(), c.box);
    EXPECT_EQ(boxOf(overlay).backgroundColor(), c.boxColour);
    auto& indicator = indicatorOf(overlay);
    EXPECT_EQ(visibleFrame(indicator), c.indicator);
    EXPECT_EQ(indicator.transformScale(), 2);
    EXPECT_TRUE(indicator.isAnimating());
    EXPECT_EQ(indicator.style(), uikit::ActivityIndicatorStyle::Large);
    EXPECT_EQ(indicator.color(), namedColor("MainColor"));
    // The message label is the box's second child, after the indicator.
    EXPECT_EQ(boxOf(overlay).subviews().size(), c.message ? 2u : 1u);
    AppLoaderView::hideLoader(*host);
  }
}

TEST_F(Loader, ThePlainBoxHasNoBackgroundCornerOrShadowAndTheMessageBoxHasThem) {
  AppLoaderView::showLoader(*host, false, false, std::nullopt);
  // A fresh layer supplies the default values, so untouched properties are compared with the
  // defaults and not with numbers copied here.
  const uikit::Layer defaults{};
  // The reference outlives the temporary list because the host still holds the overlay. It must
  // not be read after the hide below.
  const uikit::Layer& plain = boxOf(*overlays()[0]).layer();
  EXPECT_EQ(plain.cornerRadius, 0);
  EXPECT_EQ(plain.shadowOpacity, 0);
  EXPECT_EQ(plain.borderWidth, 0);
  EXPECT_EQ(plain.shadowOffset, defaults.shadowOffset);
  EXPECT_EQ(AppLoaderView::messageLabel(), nullptr);
  AppLoaderView::hideLoader(*host);

  AppLoaderView::showLoader(*host, false, false, "Placing your order");
  const uikit::Layer& framed = boxOf(*overlays()[0]).layer();
  EXPECT_EQ(framed.cornerRadius, 15);
  EXPECT_EQ(framed.shadowOpacity, 0.7f);
  EXPECT_EQ(framed.shadowColor, Color::white(2.0 / 3));
  // Only the height of the shadow offset is set; the width stays at the layer's default.
  EXPECT_EQ(framed.shadowOffset, (Size{defaults.shadowOffset.width, 1}));
  EXPECT_EQ(framed.shadowRadius, defaults.shadowRadius);
}

TEST_F(Loader, TheMessageLabelSitsUnderTheIndicatorAndIsKeptUntilTheNextHide) {
  AppLoaderView::showLoader(*host, false, false, "Placing your order");
  auto first = AppLoaderView::messageLabel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->text(), "Placing your order");
  // The label starts where the indicator's visible frame ends, 25 + 70 = 95, and leaves 10 points
  // at the sides and bottom of the 190-point box: 10 + 170 = 180 and 95 + 85 = 180.
  EXPECT_EQ(first->frame(), (Rect{{10, 95}, {170, 85}}));
  EXPECT_EQ(first->textAlignment(), TextAlignment::Center);
  EXPECT_EQ(first->textColor(), colors::black);
  EXPECT_EQ(first->font(), Font::system(19));
  EXPECT_EQ(first->numberOfLines(), 3);
  EXPECT_TRUE(first->adjustsFontSizeToFitWidth());
  EXPECT_EQ(first->minimumScaleFactor(), 0.7);

  // A second message overlay takes the slot; the first label stays in its own overlay.
  AppLoaderView::showLoader(*host, false, false, "Still working");
  EXPECT_EQ(AppLoaderView::messageLabel()->text(), "Still working");
  // Overlays are listed oldest first, so index 0 is the one the first label was built in.
  EXPECT_EQ(first->superview(), &boxOf(*overlays()[0]));
  // A plain overlay leaves the slot alone.
  AppLoaderView::showLoader(*host, false, false, std::nullopt);
  EXPECT_EQ(AppLoaderView::messageLabel()->text(), "Still working");

  AppLoaderView::hideLoader(*host);
  EXPECT_EQ(AppLoaderView::messageLabel(), nullptr);
  // Without an overlay, hiding only forgets the label.
  auto other = uikit::make<uikit::View>(kScreen);
  // The slot now belongs to an overlay of another host. Hiding on the empty host clears the slot
  // but leaves that overlay in place, as the last check shows.
  AppLoaderView::showLoader(*other, false, false, "Elsewhere");
  AppLoaderView::hideLoader(*host);
  EXPECT_EQ(AppLoaderView::messageLabel(), nullptr);
  EXPECT_EQ(other->subviews().size(), 1u);
}

TEST_F(Loader, HidingRemovesEveryOverlayOfItsOwnHostOnly) {
  auto content = uikit::make<uikit::View>(kScreen);
  host->addSubview(content);
  auto other = uikit::make<uikit::View>(kScreen);

  AppLoaderView::showLoader(*host, false, false, std::nullopt);
  AppLoaderView::showLoader(*host, true, false, "Loading");
  AppLoaderView::showLoader(*other, false, false, std::nullopt);
  // One level deeper: inside a subview of the host.
  AppLoaderView::showLoader(*content, false, false, std::nullopt);
  ASSERT_EQ(overlays().size(), 2u);
  EXPECT_EQ(host->subviews().back(), overlays().back()) << "the newest overlay is on top";
  // Keeps the removed views alive, so their hidden flag and missing superview can still be read
  // after the host lets go of them.
  auto removed = overlays();

  AppLoaderView::hideLoader(*host);
  EXPECT_TRUE(overlays().empty());
  for (auto& gone : removed) {
    EXPECT_TRUE(gone->isHidden());
    EXPECT_EQ(gone->superview(), nullptr);
  }
  // What remains is the ordinary content view, whose own nested overlay is untouched.
  EXPECT_EQ(host->subviews().size(), 1u);
  ASSERT_EQ(content->subviews().size(), 1u);
  EXPECT_EQ(content->subviews()[0]->tag(), AppLoaderView::kOverlayTag);
  ASSERT_EQ(other->subviews().size(), 1u);
  EXPECT_EQ(other->subviews()[0]->tag(), AppLoaderView::kOverlayTag);
}

TEST_F(Loader, TheFullScreenOverlayTakesEveryTouch) {
  auto button = uikit::make<uikit::Button>(Rect{{0, 0}, {kScreen.width(), 100}});
  host->addSubview(button);
  ASSERT_EQ(host->hitTest({20, 20}), button.get());
  AppLoaderView::showLoader(*host, false, false, std::nullopt);
  // The point (20, 20) lies on the button but far outside the loader's box, which starts at (135,
  // 362). The hit is therefore the overlay itself, even though its background is clear.
  EXPECT_EQ(host->hitTest({20, 20}), overlays()[0].get());
  AppLoaderView::hideLoader(*host);
  EXPECT_EQ(host->hitTest({20, 20}), button.get());
}

}  // namespace app_loader_view_test
}  // namespace yumbora
