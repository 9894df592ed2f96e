#pragma once

// How tall a support board is: measured from its texts alone, each in the font and width it is drawn with,
// so the board is sized before it is laid out and the measured height is the drawn one.

#include <string>
#include <vector>

#include "chat/SupportBoards.h"
#include "platform/ui/text/Font.h"

namespace yumbora {

// The width every board text is laid out in, and the space a row adds above and below its texts.
inline constexpr double kSupportBoardTextWidth = 234;
inline constexpr double kSupportBoardRowPadding = 8;

// One kind of text on a board: its font and the least height it takes.
struct SupportBoardText {
  platform::ui::Font font;
  double minimumHeight;
};
SupportBoardText supportBoardHeadingText();   // the heading (Avenir-Medium 15, at least 21)
SupportBoardText supportBoardMainText();      // a question, an order, "Other previous order" (13, at least 20)
SupportBoardText supportBoardPlacedOnText();  // "Placed on …" (Avenir-Roman 12, at least 18)
SupportBoardText supportBoardStatusText();    // "Your order was …" (Avenir-Roman 10, at least 15)

// The height of `text` laid out in `font` as lines of `width` points, at most 2,000 points.
double textHeightForWidth(const std::string& text, const platform::ui::Font& font, double width);
// The height of one text line of a board: its measured height, never below its kind's minimum.
double supportBoardTextHeight(const std::string& text, const SupportBoardText& kind);
// The sum of the rows' heights: each its shown texts plus twice kSupportBoardRowPadding; an order's status is
// measured as "Your order was " and the status before capitalising. No rows: 0.
double supportBoardHeight(const std::vector<SupportBoardLine>& lines);

}  // namespace yumbora
