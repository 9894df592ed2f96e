#pragma once

// The declarative order-help chat about one order, run by a settings view model of its own: each time it comes
// into view it hands the model the order and loads the chat (the first time with the opening message about the
// order); it does not poll.

#include <memory>

#include "chat/ChatScreenModel.h"
#include "chat/SettingViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

class OrderHelpChatViewState : public platform::ui::ObservableObject {
public:
  OrderHelpChatViewState(OrderModel selectedOrder, std::shared_ptr<ChatTransport> transport);
  OrderModel selectedOrder;
  std::shared_ptr<SettingViewModel> settingVM;
  std::shared_ptr<ChatScreenModel> model;
  // The screen draws again whenever its model announces a change.
  platform::ui::Subscription forwarding;

  // Sets the model's restaurant, its picture and the order, then loads the chat.
  void prepareChat();
};

struct ChatView : platform::ui::View<ChatView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<OrderHelpChatViewState> state;

  explicit ChatView(OrderModel selectedOrder,
                    std::shared_ptr<ChatTransport> transport = std::make_shared<ServiceChatTransport>());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
