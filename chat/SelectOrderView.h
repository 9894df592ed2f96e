#pragma once

// "Select Order": the diner's recent orders, searched by restaurant name, one of which "Select" hands on to
// start a chat about it. "Select" waits until an order is chosen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/RestaurantChatList.h"
#include "platform/ui/UI.h"

namespace yumbora {

// "Cash Payment", "Yumbora Credit", or four bullets, a space and the card's number.
std::string selectOrderPaymentLabel(const OrderModel& order);

struct SelectOrderView : platform::ui::View<SelectOrderView> {
  platform::ui::Environment<platform::ui::DismissAction> mode{&platform::ui::EnvironmentValues::dismiss};
  std::function<void(const OrderModel&)> didSelectOrder;
  platform::ui::StateObject<RecentOrdersModel> settingVM;

  explicit SelectOrderView(std::function<void(const OrderModel&)> didSelectOrder,
                           std::shared_ptr<ChatTransport> transport = std::make_shared<ServiceChatTransport>())
      : didSelectOrder(std::move(didSelectOrder)),
        settingVM([transport = std::move(transport)] { return std::make_shared<RecentOrdersModel>(transport); }) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
