#pragma once

// The lines of the support chat's boards: a board of questions (with or without a heading) and a board of the
// diner's recent orders, three at first and up to six once "Other previous order" is chosen.

#include <optional>
#include <string>
#include <vector>

#include "models/OrderRecords.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// A member of a support answer read as text: a text as it is, a number as its decimal text, else empty.
std::string supportTextOf(const platform::foundation::Json& object, const char* key);

struct SupportBoardLine {
  enum class Kind { heading, question, order, otherOrder };
  Kind kind = Kind::heading;
  std::string text;  // the heading, the question, "Order #… from …" or "Other previous order"
  // Order lines: "Your Order Was Delivered", and "Placed on Wed 05th Jun at 19:30" when the order's date and
  // time read.
  std::string status;
  std::optional<std::string> placedOn;
  platform::foundation::Json question;  // question lines: what a choice passes on
  std::optional<OrderModel> order;      // order lines
  bool choosable() const { return kind != Kind::heading; }
};

inline constexpr const char* kOrderBoardHeading = "Hello, Please select your order for which you seek support";
inline constexpr const char* kOtherPreviousOrder = "Other previous order";

// A board without a heading shows its first question as the heading, and that one cannot be chosen.
std::vector<SupportBoardLine> questionBoardLines(const std::vector<platform::foundation::Json>& questions,
                                                 const std::optional<std::string>& heading);
std::vector<SupportBoardLine> orderBoardLines(const std::vector<OrderModel>& orders, bool expanded);

// "Order #1234 from Pizza Place": the chosen order's line, and the message the choice sends.
std::string chosenOrderText(const OrderModel& order);
// "Your order was " and the status, each word capitalised.
std::string orderStatusText(const std::string& status);
// "Placed on " and the delivery day and time; nothing when either does not read.
std::optional<std::string> orderPlacedOnText(const OrderModel& order);

}  // namespace yumbora
