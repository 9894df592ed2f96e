#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/TextLayout.h"

namespace platform::ui {

// One text set in one style, with its layouts by the size they were offered. Texts that show the same words
// in the same style share one (the rows of a list repeat their labels), so each offer is laid out once and a
// text finds its layouts without building a key. Main thread only, like the views that use it.
class SharedParagraph {
public:
  // The table keeps this many paragraphs, letting go of the least recently asked for one as each new one comes.
  // The rows near the view hold their own paragraphs; a larger table would keep the layouts of a long screen's
  // texts that scrolled far away, and the text library keeps the small blocks of a layout for itself once it
  // is let go, so a screen left would leave them behind.
  static constexpr std::size_t kTableParagraphs = 128;

  // The paragraph for this text and style: the one made before, while the table still holds it, or a new one.
  static std::shared_ptr<SharedParagraph> of(const AttributedText& text, const ParagraphStyle& style);

  SharedParagraph(AttributedText text, ParagraphStyle style) : text_(std::move(text)), style_(std::move(style)) {}
  const AttributedText& text() const { return text_; }
  const ParagraphStyle& style() const { return style_; }
  // The layout for this offer (see TextLayout::make), made the first time it is asked for.
  std::shared_ptr<const TextLayout> layout(std::optional<double> width, std::optional<double> height);
  // `drawn`, one of its layouts, is drawn: the layouts of the other offers, which were only measured, let Pango's
  // layouts go (see TextLayout::releaseUnlessDrawn).
  void drawing(const std::shared_ptr<const TextLayout>& drawn);

private:
  struct Offered {
    std::optional<double> width, height;
    std::shared_ptr<const TextLayout> layout;
  };
  AttributedText text_;
  ParagraphStyle style_;
  std::vector<Offered> layouts_;
};

}  // namespace platform::ui
