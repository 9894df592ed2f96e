#pragma once

// Order-help chat threads and messages.

#include <cstdint>
#include <string>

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

YUMBORA_DECLARE_RECORD(RestaurantChatList);
YUMBORA_DECLARE_RECORD(ChatMessageModel);

}  // namespace yumbora
