/*
 * Builds the parts that the alert templates in the header put together: a card of rows, and a
 * frame that lays the card over a dimmed backdrop. The templates resolve messages, titles and
 * confirm closures first, so nothing here depends on their value type. Two shared flags drive what
 * is seen: isPresented sets the backdrop's opacity, and isAnimating decides whether the card is
 * there. Appearing raises isAnimating, and dismiss lowers both.
 */
#include "ui/CustomAlertView.h"

#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/strings/StringTable.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace alert_detail {

namespace {

constexpr double kBackdropOpacity = 0.6;
constexpr double kCardCornerRadius = 12;
constexpr double kIconSide = 15;
constexpr double kIconCircleSide = 36;
constexpr double kIconGap = 5;
constexpr double kButtonRowSpacing = 36;
constexpr double kButtonRowInset = 20;
constexpr double kConfirmInset = 20;
constexpr double kConfirmHeight = 46;
constexpr double kConfirmCornerRadius = 30;
constexpr double kOneButtonSpacing = 24;
constexpr double kOneButtonSideMargin = 30;
constexpr double kOneButtonGapAboveButton = 5;
// The system background colour of the light appearance.
const Color kCardBackground = colors::white;

Font headline() { return Font::style(TextStyle::Headline); }

// The height is fixed, while the width follows the caption plus 20 points on each side. The clip
// comes after the fill, so the rounding cuts the coloured area.
AnyView confirmButton(const std::string& actionTextKey, const Color& fill, std::function<void()> confirm) {
  return Button(Text(localized(actionTextKey))
                    .font(headline())
                    .bold()
                    .foregroundColor(colors::white)
                    .padding(Horizontal, kConfirmInset)
                    .frame(std::nullopt, kConfirmHeight)
                    .background(fill)
                    .clipShape(RoundedRectangle(kConfirmCornerRadius, CornerStyle::Continuous)),
                std::move(confirm));
}

// The card grows to the width it is offered. Side margins therefore have to be padded on by the
// caller, outside the white fill.
AnyView card(const AnyView& rows) {
  return rows.padding()
      .frame({.maxWidth = kInfinity})
      .background(kCardBackground)
      .clipShape(RoundedRectangle(kCardCornerRadius));
}

// Template rendering keeps only the image's shape and takes the colour from here. The bottom gap
// is added after the circle clip, so it separates the icon from the next row without stretching
// the circle.
AnyView icon(const std::string& image) {
  return ZStack({Image(image)
                     .renderingMode(RenderingMode::Template)
                     .foregroundColor(theme::mainColor())
                     .frame(kIconSide, kIconSide)})
      .frame(kIconCircleSide, kIconCircleSide)
      .background(theme::darkRed())
      .clipShape(Circle())
      .padding(Bottom, kIconGap);
}

}  // namespace

// The confirm closures in the header call this before the caller's action, so an action that
// raises the same flag again is not undone.
void dismiss(const AlertFrame& frame) {
  frame.isAnimating.set(false);
  frame.isPresented.set(false);
}

AnyView alertFrame(const AlertFrame& frame, const AnyView& card) {
  const AnyView backdrop =
      AnyView(colors::gray).ignoresSafeArea().opacity(frame.isPresented.get() ? kBackdropOpacity : 0);
  // isAnimating starts false, so the card joins only after the backdrop has appeared. The closure
  // copies the state handle because it runs after this call has returned.
  return ZStack({.alignment = alignment::center}, {backdrop, If(frame.isAnimating.get(), card)})
      .ignoresSafeArea()
      .onAppear([isAnimating = frame.isAnimating] { isAnimating.set(true); });
}

// Rows are gathered from top to bottom, and an empty image name or a missing message adds none.
// With both absent, the card holds just the button row.
AnyView twoButtonCard(const AlertFrame& frame, const std::string& image, const std::optional<AnyView>& message,
                      const std::string& actionTextKey, std::function<void()> confirm) {
  std::vector<AnyView> rows;
  if (!image.empty()) rows.push_back(icon(image));
  if (message) rows.push_back(message->multilineTextAlignment(TextAlignment::Center));
  rows.push_back(HStack({.alignment = Center, .spacing = kButtonRowSpacing},
                        {AnyView(Button(Text(localized("Cancel")).font(headline()).foregroundColor(theme::mainColor()),
                                        [frame] { dismiss(frame); }))
                             .keyboardShortcut(KeyboardShortcut::CancelAction),
                         confirmButton(actionTextKey, theme::mainColor(), std::move(confirm))})
                     .padding(Vertical, kButtonRowInset));
  return VStack({.alignment = Center}, {card(VStack({.alignment = Center}, std::move(rows)))}).padding();
}

// No frame is passed in, because the confirm closure already does the dismissing.
AnyView oneButtonCard(const std::optional<AnyView>& title, const std::optional<AnyView>& message,
                      const std::string& actionTextKey, std::function<void()> confirm) {
  std::vector<AnyView> rows;
  if (title)
    rows.push_back(title->font(theme::semiBold(24))
                       .foregroundColor(theme::mainColor())
                       .multilineTextAlignment(TextAlignment::Center));
  if (message) rows.push_back(message->font(theme::medium(16)).multilineTextAlignment(TextAlignment::Center));
  // The only way out of the card: Return and Escape press it alike.
  rows.push_back(confirmButton(actionTextKey, colors::red, std::move(confirm))
                     .keyboardShortcut(KeyboardShortcut::OnlyAction)
                     .padding(Top, kOneButtonGapAboveButton));
  return card(VStack({.alignment = Center, .spacing = kOneButtonSpacing}, std::move(rows)))
      .padding(Horizontal, kOneButtonSideMargin);
}

}  // namespace alert_detail

}  // namespace yumbora
