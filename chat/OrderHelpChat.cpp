/*
 * Sets up a chat engine for order help and adds the opening message and the resending of failed
 * rows. The constructor derives the engine's options, gives it the order id and installs handlers
 * that act first and then pass each event on to those given through setEvents. They capture this,
 * so the object must stay in place while the engine can call them.
 */
#include "chat/OrderHelpChat.h"

#include "chat/ChatDates.h"
#include "network/DateTextHelpers.h"
#include "network/ValueText.h"

namespace yumbora {

using platform::foundation::Date;
using platform::foundation::Json;

ChatEngineOptions orderHelpEngineOptions(const std::string& restaurantId, bool polls, ChatEngineOptions base) {
  base.endpoint = OrderHelpChat::kEndpoint;
  base.callerKey = "customer_id";
  // A restaurant id of digits goes as a number, as the service reads it.
  Json id = restaurantId;
  // At most 18 digits, so stoll cannot overflow: "42" is sent as 42, while "12a" stays text.
  if (!restaurantId.empty() && restaurantId.find_first_not_of("0123456789") == std::string::npos &&
      restaurantId.size() < 19)
    id = std::stoll(restaurantId);
  base.conversation = Json{{"restaurant_id", id}};
  base.sendsTextKind = true;
  if (polls)
    base.pollInterval = std::chrono::duration_cast<std::chrono::milliseconds>(OrderHelpChat::kPollInterval);
  else
    base.pollInterval.reset();
  return base;
}

OrderHelpChat::OrderHelpChat(OrderHelpChatOptions options, std::shared_ptr<ChatTransport> transport,
                             ChatEngineOptions engineOptions)
    : options_(std::move(options)),
      engine_(orderHelpEngineOptions(options_.restaurantId, options_.polls, engineOptions), std::move(transport)) {
  // A clock given to the engine also dates the opening message.
  auto seconds = engineOptions.unixSeconds;
  now_ = [seconds] { return seconds ? Date(static_cast<double>(seconds())) : Date::now(); };
  // The full order outranks a bare id, and an id of 0 counts as none.
  if (options_.orderDetail)
    engine_.setOrderId(options_.orderDetail->id);
  else if (options_.orderId && *options_.orderId != 0)
    engine_.setOrderId(options_.orderId);
  engine_.setEvents({[this](bool firstLoad, std::size_t added) {
                       if (firstLoad && options_.orderDetail) sendOpeningMessage(*options_.orderDetail);
                       if (forwarded_.fetched) forwarded_.fetched(firstLoad, added);
                     },
                     [this](const MessageRow& row) {
                       if (forwarded_.sendFinished) forwarded_.sendFinished(row);
                     }});
}

std::string OrderHelpChat::openingMessage(const OrderModel& order, Date now) {
  return "Hi, I've had an issue with my order. Order #" + order.orderNo + ", " + chatOpeningDateText(now) +
         ". Please help resolve this issue.";
}

void OrderHelpChat::sendOpeningMessage(const OrderModel& order) {
  auto now = now_();
  engine_.setOrderId(order.id);
  engine_.sendText(openingMessage(order, now), chatOpeningDateText(now) + " at " + dateString(now, "HH:mm"));
}

void OrderHelpChat::resend(const MessageRow& row) {
  if (!row || !row->isFailed) return;
  // Cleared before sending, so a second call for the same row stops at the check above.
  row->isFailed = false;
  if (row->audioFile) {
    engine_.send(row, row->strMessage, row->audioFile, 2);
  } else if (row->imgMessage && row->imgMessage->source.bytes) {
    engine_.send(row, "", *row->imgMessage->source.bytes, 1);
  } else {
    engine_.send(row, row->strMessage, std::nullopt, 0);
  }
}

}  // namespace yumbora
