#pragma once

// One order-help conversation of the diner with a restaurant: the messages of the chat screens (the storyboard
// one polls, the declarative one loads each time it is shown), the opening message about an order and re-sending.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chat/ChatEngine.h"
#include "models/OrderRecords.h"
#include "platform/foundation/Date.h"

namespace yumbora {

struct OrderHelpChatOptions {
  std::string restaurantId;
  std::optional<OrderModel> orderDetail;  // the order the chat is opened for
  std::optional<std::int64_t> orderId;    // its id when only the id is known (a tapped push, a thread)
  bool polls = true;
};

class OrderHelpChat {
public:
  static constexpr std::chrono::seconds kPollInterval{30};
  static constexpr const char* kEndpoint = "order-help/";

  // `engineOptions` supplies what tests replace (the clock, the customer); endpoint and keys are set here.
  OrderHelpChat(OrderHelpChatOptions options, std::shared_ptr<ChatTransport> transport,
                ChatEngineOptions engineOptions = {});

  ChatEngine& engine() { return engine_; }
  const std::vector<MessageRow>& rows() const { return engine_.rows(); }
  const std::string& restaurantId() const { return options_.restaurantId; }

  // The opening message about the order, once the first load has added the chat so far.
  static std::string openingMessage(const OrderModel& order, platform::foundation::Date now);

  // Sends a failed row again, with what it first carried.
  void resend(const MessageRow& row);
  // Appends and sends the opening message about `order`, which later messages are about too.
  void sendOpeningMessage(const OrderModel& order);

  // Set before the first load; the events of the engine are forwarded after the chat's own handling.
  void setEvents(ChatEngine::Events events) { forwarded_ = std::move(events); }

private:
  OrderHelpChatOptions options_;
  ChatEngine engine_;
  ChatEngine::Events forwarded_;
  std::function<platform::foundation::Date()> now_;
};

// The parameters the order-help engine starts from.
ChatEngineOptions orderHelpEngineOptions(const std::string& restaurantId, bool polls, ChatEngineOptions base = {});

}  // namespace yumbora
