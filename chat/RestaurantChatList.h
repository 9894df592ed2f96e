#pragma once

// The diner's chats with restaurants, newest first, with their unread counts and a search by name; and the search
// of the order picker, from which a new chat about an order starts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatTransport.h"
#include "models/ChatRecords.h"
#include "models/OrderRecords.h"
#include "platform/foundation/WeakReference.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The threads whose restaurant's name holds the query (spaces and dots around it dropped; case and accents
// ignored). An empty query: nothing, the search is off.
std::optional<std::vector<RestaurantChatList>> searchedChats(const std::vector<RestaurantChatList>& chats,
                                                             const std::string& query);
// "Friday 01st Mar" for a thread's "created"; nothing when its date part does not read.
std::optional<std::string> chatListDateText(const std::string& created);

class RestaurantChatListModel : public platform::ui::ObservableObject {
public:
  explicit RestaurantChatListModel(std::shared_ptr<ChatTransport> transport);

  platform::ui::Published<std::vector<RestaurantChatList>> arrChatList{this};
  platform::ui::Published<std::string> searchText{this};
  platform::ui::Published<bool> isLoading{this, false};
  platform::ui::Published<bool> hasLoaded{this, false};
  // The last request failed: the empty list is no news that there are no chats.
  platform::ui::Published<bool> loadFailed{this, false};
  platform::ui::Published<bool> showsOrderPicker{this, false};

  void loadChatList();
  std::vector<RestaurantChatList> shown() const;

private:
  std::shared_ptr<ChatTransport> transport_;
  platform::foundation::WeakAnchor<RestaurantChatListModel> anchor_{this};
};

// The orders whose restaurant's name holds `query`, spaces dropped on both sides, case and accents ignored; every
// order while the query has nothing but spaces.
std::vector<OrderModel> searchedOrders(const std::vector<OrderModel>& orders, const std::string& query);

// Decodes an orders answer's "data"; nothing when it is not a list of orders.
std::optional<std::vector<OrderModel>> ordersFromAnswer(const std::optional<platform::foundation::Json>& answer);

}  // namespace yumbora
