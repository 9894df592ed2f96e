#pragma once

// "Select Order": the diner's recent completed orders (loaded by a settings view model of its own), searched by
// restaurant name, one of which "Select" hands on to start a chat about it, before the picker closes. "Select"
// waits until an order is chosen.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chat/SelectOrderDelegate.h"
#include "chat/SettingViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// "Cash Payment", "Yumbora Credit", or four bullets, a space and the card's number.
std::string selectOrderPaymentLabel(const OrderModel& order);

struct SelectOrderView : platform::ui::View<SelectOrderView> {
  platform::ui::Environment<platform::ui::DismissAction> mode{&platform::ui::EnvironmentValues::dismiss};
  // Held strongly: the picker tells it the chosen order before it closes.
  std::shared_ptr<SelectOrderDelegate> delegate;
  platform::ui::StateObject<SettingViewModel> settingVM{[] { return std::make_shared<SettingViewModel>(); }};
  platform::ui::State<std::optional<OrderModel>> normalSeleted{std::nullopt};
  platform::ui::State<std::string> searchText{std::string()};
  // The declarative chat about the chosen order, shown full-screen while set.
  platform::ui::State<bool> isChatBoxPresent{false};

  explicit SelectOrderView(std::shared_ptr<SelectOrderDelegate> delegate) : delegate(std::move(delegate)) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
