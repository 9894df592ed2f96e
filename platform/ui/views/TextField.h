#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

class TextLayout;

// A text input bound to a string. With the vertical axis it grows with its lines up to the line limit and
// then scrolls inside its box. The keyboard traits, submit label and onSubmit come from the environment.
AnyView TextField(const std::string& placeholder, Binding<std::string> text, Axis axis = Axis::Horizontal);
AnyView SecureField(const std::string& placeholder, Binding<std::string> text);
// A multi-line editor that takes the whole offer.
AnyView TextEditor(Binding<std::string> text);

class TextFieldView final : public Primitive {
public:
  enum class Kind { Field, Secure, Editor };
  TextFieldView(Kind kind, std::string placeholder, Binding<std::string> text, Axis axis)
      : kind_(kind), placeholder_(std::move(placeholder)), text_(std::move(text)), axis_(axis) {}
  std::string typeName() const override;
  Size sizeThatFits(ProposedSize p, Node& node) const override;
  void draw(Node& node, DisplayList& list) const override;
  bool hitsContent(const Node&) const override { return true; }
  void didUpdate(Node& node, const Primitive* previous) const override;
  std::string describe(const Node& node) const override;

  // Host operations.
  std::string text() const { return text_.get(); }
  void setText(std::string value) const { text_.set(std::move(value)); }
  const std::string& placeholder() const { return placeholder_; }
  Kind kind() const { return kind_; }
  // An editor, or a field that grows downwards: its text runs over several lines.
  bool multiLine() const { return axis_ == Axis::Vertical || kind_ == Kind::Editor; }
  // What is shown: the text (bullets for a secure field) or nothing.
  std::string displayedText() const;
  // The lines drawn in the node's frame (the placeholder's when there is no text), and where the layout's
  // origin goes, in the node's own coordinates: past the box's lines the text is moved up.
  struct ShownText {
    std::shared_ptr<const TextLayout> layout;
    Point origin;
    bool placeholder = false;
  };
  ShownText shownText(const Node& node) const;

private:
  // The number of lines the box shows for its content at `width`.
  int visibleLines(const Node& node, double width) const;
  Kind kind_;
  std::string placeholder_;
  Binding<std::string> text_;
  Axis axis_;
};

}  // namespace platform::ui
