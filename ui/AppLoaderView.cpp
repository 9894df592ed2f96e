/*
 * Builds the loading overlay by hand as nested views: the overlay holds a box, and the box holds
 * the indicator and, if asked for, a message label. The plain layout is set up first, and the
 * compact and message branches then overwrite its frames and colours. Showing and hiding are tied
 * together by the overlay's tag, while the label sits in one slot shared by all hosts.
 */
#include "ui/AppLoaderView.h"

#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/uikit/ActivityIndicator.h"
#include "platform/ui/uikit/Screen.h"
#include "ui/Theme.h"
#include "ui/UIViewX.h"

namespace yumbora {

namespace {

namespace uikit = platform::ui::uikit;
using platform::ui::Color;
using platform::ui::Rect;
namespace colors = platform::ui::colors;

constexpr double kBoxSide = 120;
constexpr double kIndicatorSide = 37;
constexpr double kIndicatorScale = 2;
constexpr double kMessageBoxSide = 190;
const Rect kMessageIndicatorFrame{{60, 25}, {70, 70}};
const Color kShadowGrey = Color::white(2.0 / 3);

// Made on first use and shared by the whole program: a later message replaces the label held here,
// and hideLoader on any host empties it.
std::shared_ptr<uikit::Label>& messageSlot() {
  static std::shared_ptr<uikit::Label> label;
  return label;
}

// Places a view that is drawn scaled about its centre so that what shows covers `visible`.
void setVisibleFrame(uikit::View& view, Rect visible) {
  // Works back from the drawn area to the unscaled frame. At scale 2, a visible {60, 25} of 70 by
  // 70 has its centre at (95, 60) and gives a frame of 35 by 35 at (77.5, 42.5). The scale must be
  // set on the view before this call.
  const double scale = view.transformScale();
  const platform::ui::Size size{visible.width() / scale, visible.height() / scale};
  const platform::ui::Point centre = visible.center();
  view.setFrame({{centre.x - size.width / 2, centre.y - size.height / 2}, size});
}

Rect visibleFrame(const uikit::View& view) {
  const double scale = view.transformScale();
  const Rect frame = view.frame();
  const platform::ui::Size size{frame.width() * scale, frame.height() * scale};
  return {{frame.midX() - size.width / 2, frame.midY() - size.height / 2}, size};
}

}  // namespace

const std::shared_ptr<uikit::Label>& AppLoaderView::messageLabel() { return messageSlot(); }

void AppLoaderView::showLoader(uikit::View& host, bool whiteBackground, bool compact,
                               std::optional<std::string> message) {
  const Rect screen = uikit::Screen::main().bounds;
  const double width = screen.width(), height = screen.height();
  const double x = (width - kBoxSide) * 0.5, y = (height - kBoxSide) * 0.5;

  auto box = uikit::make<UIViewX>(Rect{{x, y}, {kBoxSide, kBoxSide}});
  box->setBackgroundColor(colors::clear);

  auto indicator = uikit::make<uikit::ActivityIndicator>(uikit::ActivityIndicatorStyle::Large);
  indicator->setColor(theme::mainColor());
  // Centres the unscaled square: (120 - 37) / 2 = 41.5. Scaled by 2 about its centre, it then
  // shows 74 points wide, from 23 to 97.
  const double inset = (box->frame().width() - kIndicatorSide) * 0.5;
  indicator->setFrame({{inset, inset}, {kIndicatorSide, kIndicatorSide}});
  indicator->startAnimating();
  indicator->setTransformScale(kIndicatorScale);
  box->addSubview(indicator);

  auto overlay = uikit::make<uikit::View>(Rect{{0, 0}, {width, height}});
  overlay->setTag(kOverlayTag);
  overlay->setBackgroundColor(whiteBackground ? colors::white : colors::clear);
  overlay->addSubview(box);

  if (compact) {
    overlay->setFrame({{x, y}, {kBoxSide, kBoxSide}});
    // Frames are relative to the parent, so once the overlay itself sits at the box's place, the
    // box moves to its origin; otherwise the offset would count twice.
    box->setFrame({{0, 0}, {kBoxSide, kBoxSide}});
  }

  if (message) {
    auto label = uikit::make<uikit::Label>();
    messageSlot() = label;
    label->setText(*message);
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setTextColor(colors::black);
    label->setFont(platform::ui::Font::system(19));
    label->setNumberOfLines(3);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.7);
    box->addSubview(label);

    box->setBackgroundColor(colors::white);
    setVisibleFrame(*indicator, kMessageIndicatorFrame);
    const Rect messageBox{{(width - kMessageBoxSide) * 0.5, (height - kMessageBoxSide) * 0.5},
                          {kMessageBoxSide, kMessageBoxSide}};
    if (compact) {
      // A compact overlay covers only the box, here the larger message box, and keeps its own background:
      // it does not cover the screen, so there is nothing to dim.
      overlay->setFrame(messageBox);
      box->setFrame({{0, 0}, messageBox.size});
    } else {
      // Replaces the background chosen above, so `whiteBackground` has no effect on a full-screen
      // overlay with a message.
      overlay->setBackgroundColor(colors::black.opacity(0.5));
      box->setFrame(messageBox);
    }
    // Starts where the drawn indicator ends, at 25 + 70 = 95, and reaches 180 of the box's 190.
    // The indicator's own frame ends higher, so using it would put the text under the spinner.
    label->setFrame({{10, visibleFrame(*indicator).maxY()}, {170, 85}});
    box->setCornerRadius(15);
    box->setShadowColor(kShadowGrey);
    box->setShadowOpacity(0.7);
    box->setShadowOffsetY(1);
  }

  host.addSubview(overlay);
}

void AppLoaderView::hideLoader(uikit::View& host) {
  // Copied, since removing changes the host's list.
  const auto direct = host.subviews();
  for (const auto& view : direct) {
    // Only direct subviews are looked at; an overlay added to a nested view has to be hidden
    // through that view.
    if (view->tag() != kOverlayTag) continue;
    view->setHidden(true);
    view->removeFromSuperview();
  }
  messageSlot().reset();
}

}  // namespace yumbora
