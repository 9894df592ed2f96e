#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEnums.h"

namespace platform::ui {

// One run of an attributed text; unset attributes come from the text's environment.
struct TextRun {
  std::string text{};
  std::optional<Font> font{};
  std::optional<Color> color{};
  bool underline = false;
  bool strikethrough = false;
  // The address a tap on the run opens, for texts that handle links (text views).
  std::optional<std::string> link{};
  // No line break inside the run (a time range, say); the lines may still break before and after it.
  bool keepsTogether = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct AttributedText {
  std::vector<TextRun> runs{};

  AttributedText() = default;
  AttributedText(std::string plain) { runs.push_back(TextRun{.text = std::move(plain)}); }
  AttributedText(const char* plain) : AttributedText(std::string(plain)) {}
  AttributedText(std::vector<TextRun> r) : runs(std::move(r)) {}

  std::string plainText() const {
    std::string s{};
    for (const auto& r : runs) s += r.text;
    return s;
  }
  friend bool operator==(const AttributedText&, const AttributedText&) = default;
  AttributedText& operator+=(const AttributedText& other) {
    runs.insert(runs.end(), other.runs.begin(), other.runs.end());
    return *this;
  }
};

// How a paragraph of text is set, as the Text view's modifiers and environment give it.
struct ParagraphStyle {
  Font font = Font::body();
  Color color = Color::rgb(0, 0, 0);
  bool underline = false;
  bool strikethrough = false;
  TextAlignment alignment = TextAlignment::Leading;
  std::optional<int> lineLimit{};
  double minimumScaleFactor = 1;
  TruncationMode truncation = TruncationMode::Tail;
  double lineSpacing = 0;
  double kerning = 0;
  friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

}  // namespace platform::ui
