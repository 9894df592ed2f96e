#pragma once

#include <memory>
#include <optional>
#include <string>

#include <pango/pango.h>

#include "platform/ui/Geometry.h"
#include "platform/ui/text/AttributedText.h"

namespace platform::ui {

// A paragraph laid out by Pango for one offered size. Lengths are in points (the layout context works at 72
// dpi without hinted metrics, so a painter at any scale gets the same line breaks).
class TextLayout {
public:
  // Offered width: wraps at word boundaries (one unbreakable word may stay wider). No width: one line at its
  // ideal width. An offered height or line limit cuts the text with an ellipsis.
  static std::shared_ptr<const TextLayout> make(const AttributedText& text, const ParagraphStyle& style,
                                                std::optional<double> width, std::optional<double> height = {});
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The width of the longest line and the height of the lines.
  Size size() const { return size_; }
  int lineCount() const { return lineCount_; }
  bool isTruncated() const { return truncated_; }
  // The font size actually used, after any minimum scale factor shrinking.
  double scale() const { return scale_; }

  const std::string& plainText() const { return plain_; }
  const ParagraphStyle& style() const { return style_; }
  // The offset from a frame's top-left to the layout's own origin (centred lines start right of it).
  Point drawOffset() const { return drawOffset_; }

  // Pango's layout of the text, made again if it was let go (see releaseUnlessDrawn).
  PangoLayout* pangoLayout() const;
  // Lets go of Pango's layout, its lines and glyphs, unless something drew it or read it: a size offered only
  // to be measured keeps its measures, which are all a measure reads. Main thread only.
  void releaseUnlessDrawn() const;
  // The layout is drawn (put in a display list): it keeps Pango's layout.
  void markDrawn() const { used_ = true; }
  bool isDrawn() const { return used_; }
  // Whether Pango's layout is kept now (it is made again when asked for).
  bool keepsPangoLayout() const { return layout_ != nullptr; }
  // The same text, attributes and breaks in another context (a painter's). The caller unrefs it.
  PangoLayout* copyInto(PangoContext* context) const;

  // The shared measuring context (main thread only).
  static PangoContext* context();
  // A measuring context of its own, set up as the shared one (for text measured off the main thread). The caller
  // unrefs it.
  static PangoContext* newContext();

private:
  TextLayout() = default;
  mutable PangoLayout* layout_ = nullptr;
  mutable bool used_ = false;
  // What the layout is made again from: the attributes at the scale used, and the offer.
  PangoAttrList* attributes_ = nullptr;
  std::optional<double> width_, height_;
  std::string plain_;
  ParagraphStyle style_;
  Size size_;
  Point drawOffset_;
  double scale_ = 1;
  // Read by every measure of a text, so kept rather than asked of Pango each time.
  int lineCount_ = 0;
  bool truncated_ = false;
};

// The width of `text` on one line in `font`.
double textWidth(const std::string& text, const Font& font);
Size textSize(const std::string& text, const Font& font);

}  // namespace platform::ui
