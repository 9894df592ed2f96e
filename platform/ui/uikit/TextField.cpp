/*
 * Handles focus, editing and drawing for a one-line text input. Typing and deletion both end in
 * replace, which takes the focus first, fits the range to the text, asks the delegate and then
 * sends editing-changed. Positions count characters, not bytes.
 */
#include "platform/ui/uikit/TextField.h"

#include "platform/foundation/Text.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/uikit/FirstResponder.h"

namespace platform::ui::uikit {

namespace text = platform::foundation::text;

bool TextField::becomeFirstResponder() {
  if (!isEnabled() || !isUserInteractionEnabled() || isHidden()) return false;
  if (editing_) return true;
  // Set before the callbacks, so a delegate that asks for the focus again gets the early true and
  // no second round of begin events.
  editing_ = true;
  noteFirstResponder(*this);
  if (delegate_) delegate_->textFieldDidBeginEditing(*this);
  sendActions(ControlEvent::EditingDidBegin);
  return true;
}

void TextField::resignFirstResponder() {
  if (!editing_) return;
  editing_ = false;
  noteResigned(*this);
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  sendActions(ControlEvent::EditingDidEnd);
}

bool TextField::replace(TextRange range, const std::string& replacement) {
  if (!becomeFirstResponder()) return false;
  std::size_t count = text::characterCount(text_);
  // A location equal to the count appends. Only the length is clamped: in a text of five
  // characters {3, 10} becomes {3, 2}, while {6, 0} is refused.
  if (range.location > count) return false;
  range.length = std::min(range.length, count - range.location);
  if (delegate_ && !delegate_->shouldChangeCharacters(*this, range, replacement)) return false;
  text_ =
      text::prefix(text_, range.location) + replacement + text::substring(text_, range.location + range.length, count);
  sendActions(ControlEvent::EditingChanged);
  return true;
}

bool TextField::type(const std::string& typed) {
  // A refused character does not stop the rest, since replace stands to the left of && and so runs
  // each time.
  bool all = true;
  // One character at a time, as a keyboard sends them.
  for (const auto& c : text::characters(typed)) all = replace({text::characterCount(text_), 0}, c) && all;
  return all;
}

bool TextField::deleteBackward() {
  std::size_t count = text::characterCount(text_);
  if (count == 0) return false;
  return replace({count - 1, 1}, "");
}

void TextField::pressReturn() {
  if (delegate_) delegate_->textFieldShouldReturn(*this);
}

void TextField::drawContent(DisplayList& list, Rect frame) const {
  bool showsPlaceholder = text_.empty();
  std::string shown = showsPlaceholder ? placeholder_ : text_;
  if (shown.empty()) return;
  if (secure_ && !showsPlaceholder) {
    std::string dots;
    // One dot per character, so a multi-byte character still shows a single dot.
    for (std::size_t i = 0; i < text::characterCount(text_); ++i) dots += "\u2022";
    shown = dots;
  }
  ParagraphStyle style;
  style.font = font_;
  style.color = showsPlaceholder ? colors::secondary : color_;
  style.lineLimit = 1;
  auto layout = TextLayout::make(AttributedText(shown), style, frame.width());
  double y = frame.minY() + std::max(0.0, (frame.height() - layout->size().height) / 2);
  list.add(draw::Text{layout, Point{frame.minX(), y} + layout->drawOffset()});
}

std::string TextField::describe() const {
  return "text=\"" + (secure_ ? std::string("(secure)") : text_) + "\" placeholder=\"" + placeholder_ + "\"";
}

}  // namespace platform::ui::uikit
