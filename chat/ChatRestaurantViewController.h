#pragma once

// The list of the diner's restaurant chats (page `chathelp`) with its search, and the way to the order picker from
// which a chat about a recent order starts.

#include <functional>
#include <memory>

#include "app/Coordinator.h"
#include "app/Page.h"
#include "chat/RestaurantChatList.h"
#include "chat/SelectOrderView.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The chat about an order chosen in the order picker: with the order's own restaurant id, its restaurant's
// picture and the order.
page::ChatView orderChatPage(const OrderModel& order);

struct ChatRestaurantViewController : platform::ui::View<ChatRestaurantViewController> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<RestaurantChatListModel> model{
      [] { return std::make_shared<RestaurantChatListModel>(std::make_shared<ServiceChatTransport>()); }};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
