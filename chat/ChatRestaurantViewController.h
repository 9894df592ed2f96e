#pragma once

// The list of the diner's restaurant chats (page `chathelp`) with its search, and the order picker from which
// a chat about a recent order starts.

#include <functional>
#include <memory>

#include "app/Coordinator.h"
#include "chat/RestaurantChatList.h"
#include "platform/ui/UI.h"

namespace yumbora {

struct ChatRestaurantViewController : platform::ui::View<ChatRestaurantViewController> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<RestaurantChatListModel> model{
      [] { return std::make_shared<RestaurantChatListModel>(std::make_shared<ServiceChatTransport>()); }};

  platform::ui::AnyView body() const;
};

// "Select the recent order you wish to raise an issue about": "Select" hands the chosen order on.
struct SelectOrderView : platform::ui::View<SelectOrderView> {
  platform::ui::Environment<platform::ui::DismissAction> mode{&platform::ui::EnvironmentValues::dismiss};
  std::function<void(const OrderModel&)> didSelectOrder;
  platform::ui::StateObject<RecentOrdersModel> settingVM{
      [] { return std::make_shared<RecentOrdersModel>(std::make_shared<ServiceChatTransport>()); }};

  explicit SelectOrderView(std::function<void(const OrderModel&)> didSelectOrder)
      : didSelectOrder(std::move(didSelectOrder)) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
