/*
 * Measures and draws text by laying out the attributed form with a style gathered from the label's
 * settings at each call. The plain form is kept in step by both setters and serves the empty check
 * and the description.
 */
#include "platform/ui/uikit/Label.h"

#include <algorithm>

#include "platform/ui/text/TextLayout.h"

namespace platform::ui::uikit {

void Label::setText(std::string text) {
  text_ = std::move(text);
  attributed_ = AttributedText(text_);
  setNeedsLayout();
}

void Label::setAttributedText(AttributedText text) {
  attributed_ = std::move(text);
  text_ = attributed_.plainText();
  setNeedsLayout();
}

// A line count of 0 or less leaves the limit unset. Shrinking needs both the switch and a positive
// minimum: switched on with 0.5 the factor is 0.5, with the default 0 it is 1.
ParagraphStyle Label::style() const {
  ParagraphStyle s;
  s.font = font_;
  s.color = color_;
  s.alignment = alignment_;
  if (lines_ > 0) s.lineLimit = lines_;
  s.minimumScaleFactor = adjusts_ && minimumScale_ > 0 ? minimumScale_ : 1;
  return s;
}

std::optional<Size> Label::intrinsicContentSize() const {
  if (text_.empty()) return Size{0, 0};
  return TextLayout::make(attributed_, style(), std::nullopt)->size();
}

Size Label::sizeThatFits(ProposedSize fitting) const {
  if (text_.empty()) return {0, 0};
  return TextLayout::make(attributed_, style(), fitting.width)->size();
}

void Label::drawContent(DisplayList& list, Rect frame) const {
  if (text_.empty()) return;
  auto layout = TextLayout::make(attributed_, style(), frame.width(), frame.height());
  // Labels centre their text vertically and place it across their width by their alignment (the layout's
  // own origin is its text's leading edge).
  double y = frame.minY() + std::max(0.0, (frame.height() - layout->size().height) / 2);
  // With a frame 100 wide and text 60 wide the room is 40, so centred text moves 20 and trailing
  // text 40. Text larger than the frame gets no negative offset and starts at the frame's edge.
  double room = std::max(0.0, frame.width() - layout->size().width);
  double x = frame.minX() + (alignment_ == TextAlignment::Center     ? room / 2
                             : alignment_ == TextAlignment::Trailing ? room
                                                                     : 0);
  list.add(draw::Text{layout, Point{x, y} + layout->drawOffset()});
}

std::string Label::describe() const { return "text=\"" + text_ + "\" font=\"" + font_.displayName() + "\""; }

}  // namespace platform::ui::uikit
