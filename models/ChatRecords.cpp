/*
 * Maps chat threads, chat messages and the order picker's answer to and from JSON, and turns a
 * chat-list answer into threads.
 */
#include "models/ChatRecords.h"

#include "models/FieldTable.h"

namespace yumbora {

using namespace fields;

YUMBORA_DEFINE_RECORD(RestaurantChatList, text("restaurant_id", &RestaurantChatList::restaurantId, 1),
                      integer("order_id", &RestaurantChatList::orderId, 2),
                      integer("unread_count_restaurant", &RestaurantChatList::unreadCount, 3),
                      integer("id", &RestaurantChatList::id, 4), text("created", &RestaurantChatList::created, 5),
                      record("restaurant", &RestaurantChatList::restaurant, Nested::Required, 6))

YUMBORA_DEFINE_RECORD(ChatMessageModel, integer("is_attach", &ChatMessageModel::isAttach, 1),
                      text("image_url", &ChatMessageModel::imageURL, 2), integer("id", &ChatMessageModel::id, 3),
                      text("created", &ChatMessageModel::created, 4), text("message", &ChatMessageModel::message, 5),
                      integer("admin", &ChatMessageModel::admin, 6))

YUMBORA_DEFINE_RECORD(OrderDataModel, integer("id", &OrderDataModel::id, 1),
                      list("data", &OrderDataModel::data, Nested::Pass, 2))

std::vector<RestaurantChatList> restaurantChatsFromAnswer(const std::optional<platform::foundation::Json>& answer) {
  // The optional is tested before it is read. An object or a JSON null also ends here.
  if (!answer || !answer->is_array()) return {};
  try {
    // The list is decoded in one call, so there is no partial result to keep when an entry throws.
    return decodeRecord<std::vector<RestaurantChatList>>(*answer);
  } catch (const std::exception&) {
    // Callers get the same empty list as for no threads, so they cannot tell a failure from it.
    return {};
  }
}

}  // namespace yumbora
