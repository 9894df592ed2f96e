#include "chat/SupportBoards.h"

#include <algorithm>

#include "chat/ChatDates.h"
#include "network/DateTextHelpers.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Text.h"

namespace yumbora {

using platform::foundation::Json;

std::string supportTextOf(const Json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end()) return {};
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
  if (found->is_number()) return platform::foundation::compactJsonText(*found);
  return {};
}

namespace {

std::string boardQuestionText(const Json& question) {
  return question.is_object() ? supportTextOf(question, "question") : std::string();
}

SupportBoardLine headingLine(std::string text) {
  SupportBoardLine line;
  line.text = std::move(text);
  return line;
}

SupportBoardLine questionLine(const Json& question) {
  SupportBoardLine line;
  line.kind = SupportBoardLine::Kind::question;
  line.text = boardQuestionText(question);
  line.question = question;
  return line;
}

SupportBoardLine orderLine(const OrderModel& order) {
  SupportBoardLine line;
  line.kind = SupportBoardLine::Kind::order;
  line.text = chosenOrderText(order);
  line.status = orderStatusText(order.status);
  line.placedOn = orderPlacedOnText(order);
  line.order = order;
  return line;
}

}  // namespace

std::vector<SupportBoardLine> questionBoardLines(const std::vector<Json>& questions,
                                                 const std::optional<std::string>& heading) {
  std::vector<SupportBoardLine> lines;
  std::size_t first = 0;
  if (heading) {
    lines.push_back(headingLine(*heading));
  } else if (!questions.empty()) {
    lines.push_back(headingLine(boardQuestionText(questions.front())));
    first = 1;
  }
  for (std::size_t i = first; i < questions.size(); ++i) lines.push_back(questionLine(questions[i]));
  return lines;
}

std::vector<SupportBoardLine> orderBoardLines(const std::vector<OrderModel>& orders, bool expanded) {
  const std::size_t count = orders.size();
  // Folded: three orders, and the way to more when there are four or more. Unfolded: up to six, or five and
  // the same row again when there are seven or more (the request asks for six).
  const std::size_t limit = expanded ? 6 : 3;
  const bool more = count > limit;
  const std::size_t shown = more ? (expanded ? 5 : 3) : count;
  std::vector<SupportBoardLine> lines{headingLine(kOrderBoardHeading)};
  for (std::size_t i = 0; i < shown; ++i) lines.push_back(orderLine(orders[i]));
  if (more) {
    SupportBoardLine other;
    other.kind = SupportBoardLine::Kind::otherOrder;
    other.text = kOtherPreviousOrder;
    lines.push_back(std::move(other));
  }
  return lines;
}

std::string chosenOrderText(const OrderModel& order) {
  return "Order #" + order.orderNo + " from " + order.restaurant.restaurantName;
}

std::string orderStatusText(const std::string& status) {
  return platform::foundation::text::capitalized("Your order was " + status);
}

std::optional<std::string> orderPlacedOnText(const OrderModel& order) {
  auto day = platform::foundation::DateFormatter("yyyy-MM-dd").date(order.deliveryDate);
  auto time = convertDate(order.deliveryTime, "hh:mm a", "HH:mm");
  if (!day || !time) return std::nullopt;
  return "Placed on " + chatOpeningDateText(*day) + " at " + *time;
}

}  // namespace yumbora
