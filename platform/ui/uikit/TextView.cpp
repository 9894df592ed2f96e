/*
 * Keeps a plain string and an attributed form of it in step, and sizes the view from them. Changes
 * to text, font or inset end in grow, which updates the content size and, with a growing range,
 * the height. Edits pass through replace, which takes the focus and asks the delegate first.
 * Drawing and link lookup lay the text out at the same width and use the same inset and scroll
 * shift, so a tapped point can be traced back to a character.
 */
#include "platform/ui/uikit/TextView.h"

#include <algorithm>

#include "platform/foundation/Text.h"
#include "platform/ui/render/AccentColor.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/LayoutConstraint.h"

namespace platform::ui::uikit {

namespace text = platform::foundation::text;

void TextView::setText(std::string t) {
  text_ = std::move(t);
  attributed_ = AttributedText(text_);
  grow();
}

void TextView::setAttributedText(AttributedText t) {
  attributed_ = std::move(t);
  // An edit goes through setText, which rebuilds attributed_ from this plain string, so the runs
  // set here do not outlive it.
  text_ = attributed_.plainText();
  grow();
}

void TextView::setFont(Font f) {
  font_ = std::move(f);
  grow();
}

void TextView::setTextContainerInset(EdgeInsets inset) {
  inset_ = inset;
  grow();
}

void TextView::setGrowingRange(double minimumHeight, double maximumHeight) {
  minHeight_ = minimumHeight;
  // std::clamp in grow needs a maximum no smaller than the minimum. A range of (80, 40) therefore
  // becomes a fixed height of 80.
  maxHeight_ = std::max(minimumHeight, maximumHeight);
  grow();
}

void TextView::setDelegate(TextViewDelegate* d) {
  delegate_ = d;
  // The scroll view gets the same object, because a TextViewDelegate is a ScrollViewDelegate too.
  ScrollView::setDelegate(d);
}

ParagraphStyle TextView::style() const {
  ParagraphStyle s;
  s.font = font_;
  s.color = color_;
  return s;
}

double TextView::contentHeight() const {
  double width = std::max(0.0, frame().width() - inset_.horizontal());
  // An empty text still takes one line.
  AttributedText measured = text_.empty() ? AttributedText(" ") : attributed_;
  return TextLayout::make(measured, style(), width)->size().height + inset_.vertical();
}

void TextView::grow() {
  double needed = contentHeight();
  setContentSize({frame().width(), needed});
  // Without a growing range only the content size follows the text. setGrowingRange sets both
  // limits together, so maxHeight_ has a value whenever minHeight_ does.
  if (!minHeight_) return;
  // With limits of 40 and 100, a need of 25 gives 40 and a need of 180 gives 100; the content size
  // stays at 180, which leaves 80 to scroll.
  double height = std::clamp(needed, *minHeight_, *maxHeight_);
  // The superview's next constraint pass could undo the frame set below, so the first fixed-height
  // constraint held here gets the same value.
  for (auto& c : constraints())
    if (&c->firstItem() == this && !c->secondItem() && c->firstAttribute() == LayoutAttribute::Height) {
      c->setConstant(height);
      break;
    }
  Rect f = frame();
  setFrame({f.origin, {f.width(), height}});
}

bool TextView::becomeFirstResponder() {
  if (!editable_ || !isUserInteractionEnabled() || isHidden()) return false;
  if (editing_) return true;
  editing_ = true;
  noteFirstResponder(*this);
  if (delegate_) delegate_->textViewDidBeginEditing(*this);
  return true;
}

void TextView::resignFirstResponder() {
  if (!editing_) return;
  editing_ = false;
  noteResigned(*this);
  if (delegate_) delegate_->textViewDidEndEditing(*this);
}

bool TextView::replace(TextRange range, const std::string& replacement) {
  if (!becomeFirstResponder()) return false;
  std::size_t count = text::characterCount(text_);
  if (range.location > count) return false;
  range.length = std::min(range.length, count - range.location);
  if (delegate_ && !delegate_->shouldChangeText(*this, range, replacement)) return false;
  setText(text::prefix(text_, range.location) + replacement +
          text::substring(text_, range.location + range.length, count));
  if (delegate_) delegate_->textViewDidChange(*this);
  return true;
}

// The whole string is one replacement, so the delegate is asked once, unlike in a text field.
bool TextView::type(const std::string& typed) { return replace({text::characterCount(text_), 0}, typed); }

bool TextView::deleteBackward() {
  std::size_t count = text::characterCount(text_);
  if (count == 0) return false;
  return replace({count - 1, 1}, "");
}

namespace {

// As the phone's text views draw links: in the tint of the view or the nearest view above that sets one, else in
// the app's accent colour (the platform's where the app names none), whatever colour the text gave them.
Color linkColorOf(const View& view) {
  for (const View* v = &view; v; v = v->superview())
    if (v->tintColor()) return *v->tintColor();
  return accentColor();
}

// Works on its own copy, so the stored runs keep their colours.
AttributedText withLinksIn(AttributedText text, const Color& color) {
  for (auto& run : text.runs)
    if (run.link) run.color = color;
  return text;
}

}  // namespace

void TextView::drawContent(DisplayList& list, Rect frame) const {
  if (text_.empty()) return;
  auto layout = TextLayout::make(withLinksIn(attributed_, linkColorOf(*this)), style(),
                                 std::max(0.0, frame.width() - inset_.horizontal()));
  list.add(draw::Text{layout, Point{frame.minX() + inset_.leading, frame.minY() + inset_.top - contentOffset().y} +
                                  layout->drawOffset()});
}

std::optional<std::string> TextView::linkAt(Point point) const {
  if (text_.empty()) return std::nullopt;
  auto layout = TextLayout::make(attributed_, style(), std::max(0.0, frame().width() - inset_.horizontal()));
  // Reverses the shift used in drawContent. With a top inset of 8 and a scroll offset of 30, a tap
  // at y 10 becomes 10 - 8 + 30 = 32, less the draw offset.
  const Point inLayout =
      Point{point.x - inset_.leading, point.y - inset_.top + contentOffset().y} - layout->drawOffset();
  // Pango takes coordinates in its own units and returns a byte index; a false result means the
  // point is outside the text.
  int index = 0, trailing = 0;
  if (!pango_layout_xy_to_index(layout->pangoLayout(), static_cast<int>(inLayout.x * PANGO_SCALE),
                                static_cast<int>(inLayout.y * PANGO_SCALE), &index, &trailing))
    return std::nullopt;
  // Run ends are exclusive and counted in bytes, like the index: with runs of 5 and 3 bytes, index
  // 5 belongs to the second.
  std::size_t start = 0;
  for (const auto& run : attributed_.runs) {
    const std::size_t end = start + run.text.size();
    if (static_cast<std::size_t>(index) < end) return run.link;
    start = end;
  }
  return std::nullopt;
}

bool TextView::tapLink(Point point) {
  auto url = linkAt(point);
  if (!url) return false;
  // With no delegate the link opens at once.
  if (!delegate_ || delegate_->shouldInteractWith(*this, *url)) Application::shared().openURL(*url);
  return true;
}

std::string TextView::describe() const { return "text=\"" + text_ + "\""; }

}  // namespace platform::ui::uikit
