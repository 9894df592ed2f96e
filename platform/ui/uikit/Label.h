/*
 * Holds a label's text and style settings and turns them into a size or a drawing on request. The
 * text is kept in a plain and an attributed form, and setting either rewrites the other. The label
 * stores no layout of its own: measuring and drawing each ask for one made from the current
 * settings.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/ui/text/AttributedText.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEnums.h"
#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// A read-only text: plain or attributed, in a font and colour, over a number of lines (0: no limit), shrinking
// down to a minimum scale when `adjustsFontSizeToFitWidth` is on.
class Label : public View {
public:
  using View::View;
  std::string className() const override { return "UILabel"; }

  const std::string& text() const { return text_; }
  // Drops attributes set earlier, since the attributed form is rebuilt from the plain string.
  void setText(std::string text);
  const AttributedText& attributedText() const { return attributed_; }
  void setAttributedText(AttributedText text);
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return color_; }
  void setTextColor(Color color) { color_ = std::move(color); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment a) { alignment_ = a; }
  int numberOfLines() const { return lines_; }
  void setNumberOfLines(int lines) { lines_ = lines; }
  double minimumScaleFactor() const { return minimumScale_; }
  // Has an effect only above 0 and with adjustsFontSizeToFitWidth on.
  void setMinimumScaleFactor(double f) { minimumScale_ = f; }
  bool adjustsFontSizeToFitWidth() const { return adjusts_; }
  void setAdjustsFontSizeToFitWidth(bool on) { adjusts_ = on; }

  std::optional<Size> intrinsicContentSize() const override;
  // Uses the proposed width and ignores the height, whereas the intrinsic size is measured with no
  // width given. Both are zero for empty text.
  Size sizeThatFits(ProposedSize fitting) const override;
  std::string describe() const override;

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  ParagraphStyle style() const;
  // Must match the plain text of `attributed_`: when this is empty, nothing is measured or drawn.
  std::string text_;
  AttributedText attributed_;
  Font font_ = Font::system(17);
  Color color_ = colors::black;
  TextAlignment alignment_ = TextAlignment::Leading;
  int lines_ = 1;
  double minimumScale_ = 0;
  bool adjusts_ = false;
};

}  // namespace platform::ui::uikit
