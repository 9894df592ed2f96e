/*
 * Builds the view for an alert or action sheet from a presentation entry. Both layouts first put
 * the buttons in order, then stack an optional header and button cells, split by dividers, into
 * rounded cards over a dimmed backdrop. The choice between one row and a stack of alert buttons
 * rests on measured title widths, so measuring and drawing share one font function and one inset.
 * The code keeps no state: a tap reaches the presenter only through `choose`, which each cell
 * calls before its button's own action.
 */
#include "platform/ui/presentation/AlertCard.h"

#include <algorithm>
#include <optional>

#include "platform/ui/render/AccentColor.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {

constexpr double kAlertWidth = 270;
constexpr double kCardCornerRadius = 14;
constexpr double kButtonHeight = 44;
constexpr double kButtonTitleSize = 17;
// The least room a button's title keeps from the card's edges and from the line between two buttons.
constexpr double kButtonTitleInset = 12;
constexpr double kActionSheetButtonHeight = 57;
constexpr double kActionSheetMargin = 8;
const Color kDimming = Color::rgb(0, 0, 0, 0.2);
const Color kCardColor = colors::white;

// As on the phone, an app that names an accent colour sees its alerts' buttons in it, on every screen alike.
Color colorFor(ButtonRole role) {
  if (role == ButtonRole::Destructive) return colors::redText;
  return accentColor();
}

// Used both to draw a title and to measure it; a cancel title is semibold, so its width must be
// taken in that weight.
Font buttonFont(const AlertButton& button, double size) {
  return Font::system(size, button.role == ButtonRole::Cancel ? FontWeight::Semibold : FontWeight::Regular);
}

// The label stretches to the width offered and to at least `height`, and its content shape is that
// whole rectangle, so taps beside the title count too.
AnyView buttonCell(const AlertButton& button, double height, double size, const std::function<void()>& choose) {
  AnyView label = AnyView(Text(button.title))
                      .font(buttonFont(button, size))
                      .foregroundColor(colorFor(button.role))
                      .multilineTextAlignment(TextAlignment::Center)
                      .padding(Edge::Horizontal, kButtonTitleInset)
                      .frame(FrameOptions{.maxWidth = kInfinity, .minHeight = height})
                      .contentShape(Rectangle());
  // The closure holds copies of `choose` and the action, because `button` refers to an element of
  // a vector that is gone once the card is built.
  return Button(label,
                [choose, action = button.action] {
                  // The presentation closes first, so an action may present something new.
                  if (choose) choose();
                  if (action) action();
                })
      .accessibilityIdentifier("alert." + button.title);
}

// Title and message, centred; nothing when both are empty.
std::optional<AnyView> header(const PresentationEntry& entry, bool actionSheet) {
  std::vector<AnyView> rows;
  Color color = actionSheet ? colors::grayText : colors::primary;
  if (!entry.title.empty())
    rows.push_back(
        Text(entry.title).font(Font::system(actionSheet ? 13 : 17, FontWeight::Semibold)).foregroundColor(color));
  if (!entry.message.empty()) rows.push_back(Text(entry.message).font(Font::system(13)).foregroundColor(color));
  // An empty optional lets the callers leave the row out, rather than show a padded blank.
  if (rows.empty()) return std::nullopt;
  return VStack({.spacing = 4}, std::move(rows))
      .multilineTextAlignment(TextAlignment::Center)
      .padding(EdgeInsets{actionSheet ? 14.0 : 20.0, 16, actionSheet ? 14.0 : 20.0, 16})
      .frame(FrameOptions{.maxWidth = kInfinity});
}

AnyView card(std::vector<AnyView> rows) {
  return VStack({.spacing = 0}, std::move(rows)).background(kCardColor).cornerRadius(kCardCornerRadius);
}

AnyView alert(const PresentationEntry& entry, const std::function<void()>& choose) {
  // Without buttons this is false, so the "OK" added by the ordering below takes the stacked
  // branch. When true there are exactly two buttons, which makes the indexes 0 and 1 below valid.
  const bool sideBySide = alertButtonsSideBySide(entry.buttons);
  std::vector<AlertButton> buttons = alertButtonOrder(entry.buttons, sideBySide);
  std::vector<AnyView> rows;
  if (auto top = header(entry, false)) rows.push_back(*top);
  rows.push_back(Divider());
  if (sideBySide) {
    // One line high, so the divider between them is no longer than the buttons.
    rows.push_back(HStack({.spacing = 0}, {buttonCell(buttons[0], kButtonHeight, kButtonTitleSize, choose), Divider(),
                                           buttonCell(buttons[1], kButtonHeight, kButtonTitleSize, choose)})
                       .frame(std::nullopt, kButtonHeight));
  } else {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      // The divider above the first button is already in `rows`.
      if (i > 0) rows.push_back(Divider());
      rows.push_back(buttonCell(buttons[i], kButtonHeight, kButtonTitleSize, choose));
    }
  }
  return ZStack({kDimming, card(std::move(rows)).frame(kAlertWidth, std::nullopt)});
}

AnyView actionSheet(const PresentationEntry& entry, const std::function<void()>& choose, double bottomInset) {
  std::vector<AlertButton> buttons = alertButtonOrder(entry.buttons, false);
  auto cancel =
      std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.role == ButtonRole::Cancel; });
  std::optional<AlertButton> cancelButton;
  if (cancel != buttons.end()) {
    // Copied before the erase, which invalidates the iterator. Only the first cancel button moves
    // to its own card; a further one stays among the other rows.
    cancelButton = *cancel;
    buttons.erase(cancel);
  }
  std::vector<AnyView> rows;
  if (auto top = header(entry, true)) rows.push_back(*top);
  for (const auto& b : buttons) {
    // The header counts as a row, so it gets a line below it, while a sheet without one starts
    // directly with a button.
    if (!rows.empty()) rows.push_back(Divider());
    rows.push_back(buttonCell(b, kActionSheetButtonHeight, 20, choose));
  }
  std::vector<AnyView> groups;
  if (!rows.empty()) groups.push_back(card(std::move(rows)));
  if (cancelButton) groups.push_back(card({buttonCell(*cancelButton, kActionSheetButtonHeight, 20, choose)}));
  // The bottom padding is the larger of margin and inset, not their sum: an inset of 34 gives 34,
  // an inset of 0 gives 8.
  AnyView sheet = VStack({.spacing = kActionSheetMargin}, std::move(groups))
                      .padding(EdgeInsets{kActionSheetMargin, kActionSheetMargin,
                                          std::max(kActionSheetMargin, bottomInset), kActionSheetMargin});
  return ZStack({.alignment = alignment::bottom}, {kDimming, sheet});
}

}  // namespace

bool alertButtonsSideBySide(const std::vector<AlertButton>& buttons) {
  if (buttons.size() != 2) return false;
  return std::all_of(buttons.begin(), buttons.end(), [](const AlertButton& button) {
    // Each half is 135 wide and the insets take 24, so a title of up to 111 fits; one wider title
    // stacks both buttons.
    return textWidth(button.title, buttonFont(button, kButtonTitleSize)) + 2 * kButtonTitleInset <= kAlertWidth / 2;
  });
}

// Stable partitions keep the given order within each group: Cancel, A, B becomes A, B, Cancel when
// stacked, and Delete, Cancel becomes Cancel, Delete side by side.
std::vector<AlertButton> alertButtonOrder(std::vector<AlertButton> buttons, bool sideBySide) {
  if (buttons.empty()) buttons.push_back({"OK", ButtonRole::Cancel, {}});
  auto isCancel = [](const AlertButton& b) { return b.role == ButtonRole::Cancel; };
  if (sideBySide)
    std::stable_partition(buttons.begin(), buttons.end(), isCancel);
  else
    std::stable_partition(buttons.begin(), buttons.end(), [&](const AlertButton& b) { return !isCancel(b); });
  return buttons;
}

AnyView AlertCard(const PresentationEntry& entry, std::function<void()> choose, double bottomInset) {
  // Any other kind is laid out as an alert, which has no use for the bottom inset.
  if (entry.kind == PresentationKind::ActionSheet) return actionSheet(entry, choose, bottomInset);
  return alert(entry, choose);
}

}  // namespace platform::ui
