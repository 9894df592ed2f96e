/*
 * Draws a title bar whose arrangement depends on headerType. The layout method builds the title
 * and buttons and picks the arrangement, and body stretches the result across the width. Taps go
 * through closures that look up their action in view state when they fire. A header made by
 * followingTitle also carries a plain title member, which takes precedence over the title in
 * state.
 */
#include "ui/HeaderView.h"

#include "platform/ui/Color.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kRoundButtonSize = 42;
constexpr double kBandHeight = 12;
// The system background colour of the light appearance.
const Color kSystemBackground = colors::white;

Font titleFont() { return theme::semiBold(24); }

// An empty action is allowed and makes the tap do nothing; the button is drawn either way.
std::function<void()> calling(const State<std::function<void()>>& action) {
  return [action] {
    if (action.get()) action.get()();
  };
}

AnyView roundButton(const std::string& image, std::function<void()> action) {
  return RoundedButton{.imageName = {image},
                       .backgroundColor = theme::backgroundColor(),
                       .size = kRoundButtonSize,
                       .buttonPressed = std::move(action)};
}

// Only the white background ignores the safe area, so it can run on to the screen's edge while the
// row's content stays inside.
AnyView withBackground(const AnyView& row) { return row.background(AnyView(kSystemBackground).ignoresSafeArea()); }

// The row must already have its white background. The grey then shows only in the 12 points of
// padding below it, whereas in the reverse order it would tint the whole row.
AnyView withBand(const AnyView& row) {
  return VStack({.alignment = Center}, {row}).padding(Bottom, kBandHeight).background(colors::gray.opacity(0.1));
}

}  // namespace

HeaderView HeaderView::followingTitle(HeaderTypes headerType, std::string headerTitle,
                                      std::function<void()> backToAction, std::function<void()> qrAction,
                                      std::function<void()> notiAction) {
  // The title is copied here and moved only on the next line, since both the state and the
  // followed title need it.
  HeaderView header(headerType, headerTitle, std::move(backToAction), std::move(qrAction), std::move(notiAction));
  header.followedTitle_ = std::move(headerTitle);
  return header;
}

AnyView HeaderView::layout() const {
  // The test is for a missing followed title, not an empty one: following an empty string shows an
  // empty title.
  const std::string& shownTitle = followedTitle_ ? *followedTitle_ : headerTitle.get();
  // The title is measured before the spacer beside it: offered an equal share, a two-word title would wrap
  // although the row has room for it.
  const AnyView title = Text(shownTitle).font(titleFont()).layoutPriority(1);
  const AnyView back = Button(Image("ic_leftArrow"), calling(backToAction)).accessibilityIdentifier("header.back");
  const EdgeInsets lined{kStandardPadding, 10, kStandardPadding, 10};
  switch (headerType.get()) {
    case HeaderTypes::normal:
      return withBackground(HStack({HStack({.alignment = Center, .spacing = 16}, {back, title, Spacer(0)})})
                                .padding(EdgeInsets{10, 10, 5, 10}));
    case HeaderTypes::normalWithLiner:
    case HeaderTypes::bottomLinder:
      return withBand(withBackground(
          HStack({HStack({.alignment = Center, .spacing = 16}, {back, title, Spacer(0)})}).padding(lined)));
    case HeaderTypes::tabbarheader:
      return withBand(withBackground(
          HStack({title, Spacer(0),
                  HStack({.alignment = Center, .spacing = 12}, {roundButton("ic_QR", calling(qrAction)),
                                                                roundButton("ic_notification", calling(notiAction))})})
              .padding(lined)));
    case HeaderTypes::rightToLeft:
      return withBackground(HStack({HStack({.alignment = Center, .spacing = 16}, {title, Spacer(0), back})})
                                .padding(Vertical, kStandardPadding));
    // This layout has its own round back button under the same identifier as the plain one.
    // Between the two equal spacers, the 25 points after the title move it 12.5 points left, which
    // offsets part of the button's 42-point width.
    case HeaderTypes::center:
      return HStack({roundButton("ic_leftArrow", calling(backToAction)).accessibilityIdentifier("header.back"),
                     Spacer(0),
                     AnyView(TextX{.text = shownTitle, .textColor = theme::textColor(), .font = titleFont()})
                         .padding(Trailing, 25)
                         .layoutPriority(1),
                     Spacer(0)})
          .padding(Horizontal, 10);
  }
  // The switch has no default, so a header type without a case of its own ends here and draws
  // nothing.
  return AnyView();
}

// The negative padding lets the bar reach 10 points past its container on both sides: a 355-point
// container gets a 375-point bar.
AnyView HeaderView::body() const {
  return VStack({.alignment = Center}, {layout()})
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
      .padding(Horizontal, -10);
}

}  // namespace yumbora
