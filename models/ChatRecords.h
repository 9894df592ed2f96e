#pragma once

// Order-help chat threads and messages, and the orders answer of the chats' order picker.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/OrderRecords.h"
#include "models/Record.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

// One thread with a restaurant about an order (a reference record). It fails
// to decode without a readable restaurant.
struct RestaurantChatList {
  std::int64_t id = 0;
  std::string restaurantId;
  std::int64_t orderId = 0;
  std::string created;
  RestaurantDetailModel restaurant;
  std::int64_t unreadCount = 0;
};

struct ChatMessageModel {
  std::int64_t id = 0;
  std::string message;
  std::int64_t admin = 0;
  std::string created;
  std::int64_t isAttach = 0;
  std::string imageURL;
};

// The envelope of the diner's completed orders (identified by `id`): an answer without "data" is an empty list,
// one malformed order fails the whole record.
struct OrderDataModel {
  std::int64_t id = 0;
  std::vector<OrderModel> data;
};

YUMBORA_DECLARE_RECORD(RestaurantChatList);
YUMBORA_DECLARE_RECORD(ChatMessageModel);
YUMBORA_DECLARE_RECORD(OrderDataModel);

// The threads of a chat-list answer: empty for a failed request, an answer that is not a list, or one thread that
// does not read.
std::vector<RestaurantChatList> restaurantChatsFromAnswer(const std::optional<platform::foundation::Json>& answer);

}  // namespace yumbora
