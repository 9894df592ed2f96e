#include "chat/SupportBoardHeight.h"

#include <algorithm>

#include "platform/ui/text/TextLayout.h"

namespace yumbora {

using platform::ui::Font;

namespace {

constexpr double kMostTextHeight = 2000;

}  // namespace

SupportBoardText supportBoardHeadingText() { return {Font::custom("Avenir-Medium", 15), 21}; }
SupportBoardText supportBoardMainText() { return {Font::custom("Avenir-Medium", 13), 20}; }
SupportBoardText supportBoardPlacedOnText() { return {Font::custom("Avenir-Roman", 12), 18}; }
SupportBoardText supportBoardStatusText() { return {Font::custom("Avenir-Roman", 10), 15}; }

double textHeightForWidth(const std::string& text, const Font& font, double width) {
  platform::ui::ParagraphStyle style;
  style.font = font;
  return platform::ui::TextLayout::make(text, style, width, kMostTextHeight)->size().height;
}

double supportBoardTextHeight(const std::string& text, const SupportBoardText& kind) {
  return std::max(textHeightForWidth(text, kind.font, kSupportBoardTextWidth), kind.minimumHeight);
}

double supportBoardHeight(const std::vector<SupportBoardLine>& lines) {
  double height = 0;
  for (const auto& line : lines) {
    height += 2 * kSupportBoardRowPadding;
    switch (line.kind) {
      case SupportBoardLine::Kind::heading:
        height += supportBoardTextHeight(line.text, supportBoardHeadingText());
        break;
      case SupportBoardLine::Kind::question:
      case SupportBoardLine::Kind::otherOrder:
        height += supportBoardTextHeight(line.text, supportBoardMainText());
        break;
      case SupportBoardLine::Kind::order:
        height += supportBoardTextHeight(line.text, supportBoardMainText());
        if (line.placedOn) height += supportBoardTextHeight(*line.placedOn, supportBoardPlacedOnText());
        height += supportBoardTextHeight("Your order was " + (line.order ? line.order->status : std::string()),
                                         supportBoardStatusText());
        break;
    }
  }
  return height;
}

}  // namespace yumbora
