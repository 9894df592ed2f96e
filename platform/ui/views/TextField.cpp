/*
 * Measures, draws and describes the one primitive behind plain, secure and editor inputs. The
 * bound string is read again on each call through displayedText, which turns a secure value into
 * bullets before it is measured, drawn or described. sizeThatFits picks the box; shownText then
 * lays the text out in the node's frame and moves it up when the box is too short. Focus goes from
 * the environment's bindings to the tree when the node updates.
 */
#include "platform/ui/views/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Text.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/text/SharedParagraph.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/views/TextStyle.h"

namespace platform::ui {

namespace {
// A field with nothing to measure still offers room for a few characters.
constexpr double kMinimumIdealWidth = 10;

// An infinite or NaN width counts as no offer, so sizeThatFits falls back to the text's own width
// instead of returning an endless box.
std::optional<double> finite(std::optional<double> v) {
  if (v && !std::isfinite(*v)) return std::nullopt;
  return v;
}
}  // namespace

std::string TextFieldView::typeName() const {
  switch (kind_) {
    case Kind::Field:
      return "TextField";
    case Kind::Secure:
      return "SecureField";
    case Kind::Editor:
      return "TextEditor";
  }
  return "TextField";
}

std::string TextFieldView::displayedText() const {
  std::string value = text_.get();
  if (kind_ != Kind::Secure) return value;
  std::string bullets;
  // One bullet per counted character, not per byte, so byte offsets in the value do not apply to
  // the result.
  for (std::size_t i = 0, n = platform::foundation::text::characterCount(value); i < n; ++i) bullets += "\u2022";
  return bullets;
}

int TextFieldView::visibleLines(const Node& node, double width) const {
  ParagraphStyle style = paragraphStyle(node.environment());
  // Cleared so that the layout counts all the lines of the text; the limit is applied to that
  // count below.
  style.lineLimit.reset();
  std::string shown = displayedText();
  // An empty field shows its placeholder whole, however many lines that takes (within the line limit).
  if (shown.empty()) shown = placeholder_;
  int lines = shown.empty()
                  ? 1
                  : std::max(1, SharedParagraph::of(AttributedText(shown), style)->layout(width, {})->lineCount());
  const auto& e = node.environment();
  // With a limit of 3, five lines show as 3 and one line as 1, or as 3 when space is reserved. A
  // limit of 0 still leaves one line.
  if (e.lineLimit) {
    lines = std::min(lines, std::max(1, *e.lineLimit));
    if (e.lineLimitReservesSpace) lines = std::max(lines, *e.lineLimit);
  }
  return lines;
}

Size TextFieldView::sizeThatFits(ProposedSize p, Node& node) const {
  ParagraphStyle style = paragraphStyle(node.environment());
  if (kind_ == Kind::Editor)
    return {p.width.value_or(kUnspecifiedShapeLength), p.height.value_or(kUnspecifiedShapeLength)};
  double line = lineHeight(style.font);
  auto width = finite(p.width);
  if (!width) {
    std::string shown = displayedText().empty() ? placeholder_ : displayedText();
    width = std::max(kMinimumIdealWidth, textWidth(shown, style.font));
  }
  if (axis_ == Axis::Horizontal) return {*width, line};
  // Lines stand apart as a text's lines do.
  const int lines = visibleLines(node, *width);
  // What two lines measure beyond two line heights is the gap: if a line is 20 and the pair 43,
  // three lines take 60 + 2 * 3 = 66.
  const double between = textSize("Ag\nAg", style.font).height - 2 * line;
  return {*width, line * lines + between * (lines - 1)};
}

TextFieldView::ShownText TextFieldView::shownText(const Node& node) const {
  ParagraphStyle style = paragraphStyle(node.environment());
  const Rect f = node.frame();
  std::string shown = displayedText();
  const bool placeholder = shown.empty();
  if (placeholder) {
    shown = placeholder_;
    style.color = colors::secondary;
  }
  const bool multiLine = this->multiLine();
  // The environment's limit sizes the box, not this layout: multi-line text is laid out whole so
  // that its overflow can be measured.
  style.lineLimit = multiLine ? std::nullopt : std::optional<int>(1);
  auto layout = SharedParagraph::of(AttributedText(shown), style)->layout(f.width(), {});
  // Past the box's lines the text scrolls so the last line (where typing goes) stays in view; a placeholder
  // reads from its first line.
  const double overflow = placeholder || !multiLine ? 0.0 : std::max(0.0, layout->size().height - f.height());
  // A layout 100 high in a frame 60 high starts 40 above the frame, and draw clips what sticks
  // out.
  const Point origin = Point{f.minX(), f.minY() - overflow} + layout->drawOffset();
  return {std::move(layout), origin, placeholder};
}

void TextFieldView::draw(Node& node, DisplayList& list) const {
  if (displayedText().empty() && placeholder_.empty()) return;
  ShownText shown = shownText(node);
  // Has to come before the layout is moved into the command.
  shown.layout->markDrawn();
  list.add(draw::PushClip{Shape{.rect = node.frame()}});
  list.add(draw::Text{std::move(shown.layout), shown.origin});
  list.add(draw::PopClip{});
}

// Without bindings, focus is left alone. One true binding takes it; with none true it is given up
// only if this node holds it, so another field keeps its own.
void TextFieldView::didUpdate(Node& node, const Primitive*) const {
  const auto& bindings = node.environment().focusBindings;
  if (bindings.empty()) return;
  bool wanted = std::any_of(bindings.begin(), bindings.end(), [](const FocusBinding& b) { return b.isFocused(); });
  ViewTree& tree = node.tree();
  if (wanted)
    tree.setFocus(&node);
  else if (tree.focusedNode() == &node)
    tree.setFocus(nullptr);
}

std::string TextFieldView::describe(const Node& node) const {
  std::string out = "text=\"" + displayedText() + "\" placeholder=\"" + placeholder_ + "\"";
  if (node.tree().focusedNode() == &node) out += " focused";
  return out;
}

AnyView TextField(const std::string& placeholder, Binding<std::string> text, Axis axis) {
  return AnyView(std::make_shared<TextFieldView>(TextFieldView::Kind::Field, placeholder, std::move(text), axis));
}
AnyView SecureField(const std::string& placeholder, Binding<std::string> text) {
  return AnyView(
      std::make_shared<TextFieldView>(TextFieldView::Kind::Secure, placeholder, std::move(text), Axis::Horizontal));
}
AnyView TextEditor(Binding<std::string> text) {
  return AnyView(std::make_shared<TextFieldView>(TextFieldView::Kind::Editor, "", std::move(text), Axis::Vertical));
}

}  // namespace platform::ui
