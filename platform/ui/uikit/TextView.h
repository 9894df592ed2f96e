#pragma once

#include <optional>
#include <string>

#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TextRange.h"

namespace platform::ui::uikit {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
  virtual bool shouldChangeText(TextView&, TextRange /*range*/, const std::string& /*replacement*/) { return true; }
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual void textViewDidEndEditing(TextView&) {}
  // A tap on a link: true lets the application open its address.
  virtual bool shouldInteractWith(TextView&, const std::string& /*url*/) { return true; }
};

// A multi-line text input. With a growing range set, its height follows its text between the minimum and the
// maximum (beyond the maximum it scrolls), updating its own height constraint when it has one.
class TextView : public ScrollView {
public:
  using ScrollView::ScrollView;
  std::string className() const override { return "UITextView"; }

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const AttributedText& attributedText() const { return attributed_; }
  void setAttributedText(AttributedText text);
  const Font& font() const { return font_; }
  void setFont(Font f);
  const Color& textColor() const { return color_; }
  void setTextColor(Color c) { color_ = std::move(c); }
  bool isEditable() const { return editable_; }
  void setEditable(bool on) { editable_ = on; }
  EdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(EdgeInsets inset);

  void setGrowingRange(double minimumHeight, double maximumHeight);
  std::optional<double> minimumHeight() const { return minHeight_; }
  std::optional<double> maximumHeight() const { return maxHeight_; }
  // The height the text needs at the present width, inset included.
  double contentHeight() const;

  TextViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TextViewDelegate* d);

  bool isEditing() const { return editing_; }
  bool becomeFirstResponder();
  void resignFirstResponder();
  // Leaving the window gives up the focus.
  void didMoveToWindow() override {
    if (!isInWindow()) resignFirstResponder();
  }
  // Typing at the end: asks the delegate, changes the text, tells the delegate it changed.
  bool type(const std::string& text);
  bool deleteBackward();
  bool replace(TextRange range, const std::string& replacement);

  // The link of the character at `point` (this view's coordinates), if it has one.
  std::optional<std::string> linkAt(Point point) const;
  // A tap at `point`: on a link, asks the delegate and, when it agrees, opens the address through the
  // application. Returns whether the tap was on a link.
  bool tapLink(Point point);

  std::string describe() const override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  ParagraphStyle style() const;
  void grow();
  std::string text_;
  AttributedText attributed_;
  Font font_ = Font::system(12);
  Color color_ = colors::black;
  bool editable_ = true;
  bool editing_ = false;
  EdgeInsets inset_{8, 0, 8, 0};
  std::optional<double> minHeight_;
  std::optional<double> maxHeight_;
  TextViewDelegate* delegate_ = nullptr;
};

}  // namespace platform::ui::uikit
