#pragma once

#include <string>

#include "platform/ui/text/Font.h"
#include "platform/ui/uikit/Control.h"
#include "platform/ui/uikit/TextRange.h"

namespace platform::ui::uikit {

class TextField;

class TextFieldDelegate {
public:
  virtual ~TextFieldDelegate() = default;
  // Asked before typed text or a deletion replaces `range`; false refuses the change.
  virtual bool shouldChangeCharacters(TextField&, TextRange /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual void textFieldDidEndEditing(TextField&) {}
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line text input. Typing asks the delegate, changes the text and sends editing-changed; setting the
// text from code does neither.
class TextField : public Control {
public:
  using Control::Control;
  std::string className() const override { return "UITextField"; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
  const Font& font() const { return font_; }
  void setFont(Font f) { font_ = std::move(f); }
  const Color& textColor() const { return color_; }
  void setTextColor(Color c) { color_ = std::move(c); }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool on) { secure_ = on; }

  TextFieldDelegate* delegate() const { return delegate_; }
  void setDelegate(TextFieldDelegate* d) { delegate_ = d; }

  bool isEditing() const { return editing_; }
  // Focus as a tap or resignFirstResponder gives it; refused while not interactive.
  bool becomeFirstResponder();
  void resignFirstResponder();
  // Leaving the window gives up the focus.
  void didMoveToWindow() override {
    if (!isInWindow()) resignFirstResponder();
  }

  // What a person does at the end of the text: type, delete one character, press return.
  bool type(const std::string& text);
  bool deleteBackward();
  void pressReturn();
  // Replaces `range` as typing does (asks the delegate, sends editing-changed); false when refused.
  bool replace(TextRange range, const std::string& replacement);

  std::string describe() const override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  std::string text_;
  std::string placeholder_;
  Font font_ = Font::system(17);
  Color color_ = colors::black;
  bool secure_ = false;
  bool editing_ = false;
  TextFieldDelegate* delegate_ = nullptr;
};

}  // namespace platform::ui::uikit
