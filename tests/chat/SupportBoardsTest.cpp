/*
 * Checks how orders and questions become the lines of a support chat board, and how tall those
 * lines make it. orderBoardLines and questionBoardLines turn plain data into SupportBoardLine
 * values, and supportBoardHeight measures such lines, so no screen or transport is needed. outline
 * flattens lines into strings to compare whole boards at once; the order-text test looks at single
 * fields instead.
 */
#include <gtest/gtest.h>

#include "chat/SupportBoardHeight.h"
#include "chat/SupportBoards.h"

namespace yumbora::testing {
namespace support_boards_test {

using platform::foundation::Json;
using Kind = SupportBoardLine::Kind;

// Keeps id and orderNo apart: number 1234 gives id 8234 and orderNo "1234", so mixing the two up
// would show.
OrderModel boardOrder(int number, std::string status = "Delivered") {
  OrderModel order;
  order.id = 7000 + number;
  order.orderNo = std::to_string(number);
  order.restaurant.restaurantName = "Place " + std::to_string(number);
  order.status = std::move(status);
  return order;
}

// Each line as "kind text", orders by their number.
std::vector<std::string> outline(const std::vector<SupportBoardLine>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    // There is no default, so a kind added to the enum needs its own case here, or its lines
    // vanish from the outline.
    switch (line.kind) {
      case Kind::heading:
        out.push_back("heading " + line.text);
        break;
      case Kind::question:
        out.push_back("question " + line.text);
        break;
      case Kind::order:
        out.push_back("order " + line.order->orderNo);
        break;
      case Kind::otherOrder:
        out.push_back("other");
        break;
    }
  }
  return out;
}

TEST(SupportBoardsTest, AnOrderBoardOffersThreeOrdersThenUpToSix) {
  struct Case {
    int orders;
    bool expanded;
    std::vector<std::string> lines;
  };
  const std::string heading = std::string("heading ") + kOrderBoardHeading;
  // The table pins the edges of both limits. Folded, three orders fit and a fourth brings the
  // "other" line; unfolded, six fit, but with seven the last place goes to "other" and five orders
  // are left. No orders still gives the heading.
  const std::vector<Case> cases{
      {0, false, {heading}},
      {3, false, {heading, "order 1", "order 2", "order 3"}},
      {4, false, {heading, "order 1", "order 2", "order 3", "other"}},
      {4, true, {heading, "order 1", "order 2", "order 3", "order 4"}},
      {6, true, {heading, "order 1", "order 2", "order 3", "order 4", "order 5", "order 6"}},
      {7, true, {heading, "order 1", "order 2", "order 3", "order 4", "order 5", "other"}},
      {9, false, {heading, "order 1", "order 2", "order 3", "other"}},
  };
  for (const auto& c : cases) {
    std::vector<OrderModel> orders;
    for (int i = 1; i <= c.orders; ++i) orders.push_back(boardOrder(i));
    auto lines = orderBoardLines(orders, c.expanded);
    EXPECT_EQ(outline(lines), c.lines) << c.orders << (c.expanded ? " expanded" : "");
    EXPECT_FALSE(lines.front().choosable()) << "the heading passes nothing on";
  }
}

TEST(SupportBoardsTest, AnOrderLineNamesTheOrderItsStateAndWhenItWasPlaced) {
  struct Case {
    const char* status;
    const char* date;
    const char* time;
    const char* statusText;
    std::optional<std::string> placedOn;
  };
  // Status words are capitalised one by one whatever their case. The placed-on text needs both a
  // year-first date and a 12-hour time with AM or PM: 07:30 PM becomes 19:30. The third case
  // spoils just the time and the fourth just the date, and either is enough to drop the text.
  const std::vector<Case> cases{
      {"delivered", "2024-06-05", "07:30 PM", "Your Order Was Delivered", "Placed on Wed 05th Jun at 19:30"},
      {"DRIVER ACCEPTED", "2024-06-01", "09:05 AM", "Your Order Was Driver Accepted",
       "Placed on Sat 01st Jun at 09:05"},
      {"Pending", "2024-06-22", "19:30", "Your Order Was Pending", std::nullopt},
      {"", "05/06/2024", "07:30 PM", "Your Order Was ", std::nullopt},
  };
  for (const auto& c : cases) {
    auto order = boardOrder(1234, c.status);
    order.restaurant.restaurantName = "Pizza Place";
    order.deliveryDate = c.date;
    order.deliveryTime = c.time;
    auto lines = orderBoardLines({order}, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "Order #1234 from Pizza Place");
    EXPECT_EQ(lines[1].status, c.statusText) << c.status;
    EXPECT_EQ(lines[1].placedOn, c.placedOn) << c.date << " " << c.time;
    EXPECT_EQ(lines[1].order->id, order.id);
  }
}

TEST(SupportBoardsTest, AQuestionBoardWithoutAHeadingHeadsWithItsFirstQuestion) {
  const std::vector<Json> questions{{{"question", "Choose a topic"}},
                                    {{"question", "Late"}, {"type", "late"}},
                                    {{"question", 42}},
                                    Json{{"type", "nameless"}}};
  struct Case {
    const char* name;
    std::vector<Json> questions;
    std::optional<std::string> heading;
    std::vector<std::string> lines;
  };
  // With a heading given, the four entries become four question lines; without one, the first
  // entry moves up and three remain. The number 42 is shown as text, and an entry without
  // "question" still gets a line, with empty text. With neither heading nor questions there is no
  // line at all.
  const std::vector<Case> cases{
      {"with a heading",
       questions,
       "What went wrong?",
       {"heading What went wrong?", "question Choose a topic", "question Late", "question 42", "question "}},
      {"without", questions, std::nullopt, {"heading Choose a topic", "question Late", "question 42", "question "}},
      {"a heading and no questions", {}, "What went wrong?", {"heading What went wrong?"}},
      {"neither", {}, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    auto lines = questionBoardLines(c.questions, c.heading);
    EXPECT_EQ(outline(lines), c.lines) << c.name;
  }
  // Without a heading the first choosable line passes the second question on.
  auto lines = questionBoardLines(questions, std::nullopt);
  // Compares the whole JSON entry, so the line must hand on "type" as well as the text.
  EXPECT_EQ(lines[1].question, questions[1]);
}

TEST(SupportBoardsTest, ABoardIsAsTallAsItsTextsEachAtLeastItsLeastHeight) {
  // Padding counts once above and once below a row, so the heading and each order add this much.
  const double row = 2 * kSupportBoardRowPadding;
  std::string longHeading;
  for (int i = 0; i < 40; ++i) longHeading += "words ";
  OrderModel placed = boardOrder(1);
  placed.deliveryDate = "2024-06-05";
  placed.deliveryTime = "07:30 PM";
  struct Case {
    const char* name;
    std::vector<SupportBoardLine> lines;
    double expected;  // < 0: more than the least heights
  };
  // Expected heights add up row by row. The order heading is measured rather than given as a
  // number; an order then adds 20 and 15 for two of its texts, and 18 more when it has a placed-on
  // line.
  const std::vector<Case> cases{
      {"no heading and no questions", questionBoardLines({}, std::nullopt), 0},
      {"a short heading alone takes its least height", questionBoardLines({}, "Topics"), 21 + row},
      {"an order board without orders", orderBoardLines({}, false),
       supportBoardTextHeight(kOrderBoardHeading, supportBoardHeadingText()) + row},
      {"an order without a placed-on line", orderBoardLines({boardOrder(1)}, false),
       supportBoardTextHeight(kOrderBoardHeading, supportBoardHeadingText()) + row + 20 + 15 + row},
      {"an order with its placed-on line", orderBoardLines({placed}, false),
       supportBoardTextHeight(kOrderBoardHeading, supportBoardHeadingText()) + row + 20 + 18 + 15 + row},
      {"a heading that wraps", questionBoardLines({}, longHeading), -1},
  };
  for (const auto& c : cases) {
    // A wrapped height depends on font measurements, so the negative case asks just for more than
    // two least heading heights of 21 plus the padding.
    if (c.expected >= 0)
      EXPECT_NEAR(supportBoardHeight(c.lines), c.expected, 0.01) << c.name;
    else
      EXPECT_GT(supportBoardHeight(c.lines), 2 * 21 + row) << c.name;
  }
  EXPECT_GT(textHeightForWidth(longHeading, supportBoardHeadingText().font, kSupportBoardTextWidth),
            textHeightForWidth(longHeading, supportBoardHeadingText().font, 2 * kSupportBoardTextWidth))
      << "narrower, taller";
}

}  // namespace support_boards_test
}  // namespace yumbora::testing
