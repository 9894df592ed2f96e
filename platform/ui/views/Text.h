#pragma once

#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/text/AttributedText.h"

namespace platform::ui {

// A text view. Its own modifiers return a Text, so styled texts concatenate: Text("a").bold() + Text("b").
// What it does not set (font, colour, alignment, line limit) comes from the environment.
class Text : public ViewModifiers<Text> {
public:
  Text(std::string text) : text_(std::move(text)) {}
  Text(const char* text) : text_(std::string(text)) {}
  Text(AttributedText text) : text_(std::move(text)) {}

  Text font(const Font& font) const;
  Text foregroundColor(const Color& color) const;
  Text foregroundStyle(const Color& color) const { return foregroundColor(color); }
  Text bold() const;
  Text fontWeight(FontWeight weight) const;
  Text italic() const;
  Text underline(bool active = true) const;
  Text strikethrough(bool active = true) const;

  friend Text operator+(const Text& a, const Text& b) {
    AttributedText joined = a.text_;
    joined += b.text_;
    return Text(std::move(joined));
  }

  const AttributedText& attributed() const { return text_; }
  AnyView makeView() const;

private:
  template <class F>
  Text eachRun(F&& change) const {
    Text t = *this;
    for (auto& run : t.text_.runs) change(run);
    return t;
  }
  AttributedText text_;
  // Weight and italics change the font, which may come from the environment; applied when resolved.
  std::optional<FontWeight> weight_;
  bool italic_ = false;
  friend class TextView;
};

}  // namespace platform::ui
