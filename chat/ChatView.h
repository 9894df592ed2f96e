#pragma once

// The declarative order-help chat about one order: it loads the chat each time it comes into view, sends the
// opening message about the order, and does not poll.

#include <memory>

#include "chat/ChatViewController.h"

namespace yumbora {

struct ChatView : platform::ui::View<ChatView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<OrderHelpChatScreenState> state;

  explicit ChatView(OrderModel selectedOrder,
                    std::shared_ptr<ChatTransport> transport = std::make_shared<ServiceChatTransport>());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
