/*
 * Composes the app's buttons from a label, an action and a fill. The text buttons wrap a TextX,
 * the two icon buttons share one helper for their content, and the round-cornered one shows only
 * an image. Where a frame or background is applied, inside the button's label or around the
 * button, decides what grows and what is filled.
 */
#include "ui/Buttons.h"

#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "ui/TextX.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kRoundedButtonCornerRadius = 20;
constexpr double kRoundedButtonIconShare = 0.8;

// Without an icon the result holds just the text, so the stack has no empty place or extra gap in
// front of it.
std::vector<AnyView> iconAndText(const std::optional<Image>& icon, const std::string& text, const Color& color,
                                 const Font& font) {
  std::vector<AnyView> content;
  if (icon) content.push_back(icon->renderingMode(RenderingMode::Original));
  content.push_back(
      AnyView(TextX{.text = text, .textColor = color, .alignment = TextAlignment::Center, .font = font}).lineLimit(1));
  return content;
}

}  // namespace

AnyView ButtonTextX::body() const {
  // The unlimited frame belongs to the label, so the button grows with it and not merely the space
  // around it.
  return Button(AnyView(TextX{.text = text, .textColor = textColor, .font = font, .showUnderLine = showUnderLine})
                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                action);
}

AnyView ButtonX::body() const {
  // An image wins over the text: `text`, `font` and `textColor` are then unused.
  if (image) return Button(Image(image->name).padding().frame({.maxWidth = kInfinity, .maxHeight = kInfinity}), action);
  return Button(AnyView(TextX{.text = text, .textColor = textColor, .font = font, .showUnderLine = showUnderLine})
                    .padding()
                    .frame({.maxWidth = kInfinity, .maxHeight = height}),
                action);
}

AnyView ButtonTextWithIconX::body() const {
  return Button(HStack(iconAndText(icon, text, textColor, font)), action).background(backgroundColor);
}

AnyView ButtonTextWithIconFullFrameX::body() const {
  // The label is stretched before the background goes on, so the fill covers the whole frame and
  // not just the icon and text.
  return Button(HStack({.alignment = Center}, iconAndText(icon, text, textColor, font))
                    .frame({.maxWidth = kInfinity, .maxHeight = kInfinity}),
                action)
      .background(backgroundColor);
}

AnyView RoundedButton::body() const {
  // A size of 50 gives the icon a frame of 40. The background is applied before the clip, so its
  // corners are cut as well.
  const double iconSide = kRoundedButtonIconShare * size;
  AnyView button = Button(Image(imageName.name).frame(iconSide, iconSide), buttonPressed)
                       .frame(size, size)
                       .background(backgroundColor)
                       .clipShape(RoundedRectangle(kRoundedButtonCornerRadius, CornerStyle::Continuous));
  // A sheet's or page's close button is what Escape presses on a desktop's keyboard, even where a swipe may not
  // close the sheet.
  return imageName.name == "ic_close" ? button.keyboardShortcut(KeyboardShortcut::CancelAction) : button;
}

}  // namespace yumbora
