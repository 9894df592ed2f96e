#pragma once

// The order-help chat with one restaurant, for the page `chatView` and the cover of a tapped chat push: it
// loads the chat, sends the opening message about the order it was opened for, and polls while shown.

#include <memory>
#include <optional>
#include <string>

#include "app/Page.h"
#include "chat/ChatScreenModel.h"
#include "chat/OrderHelpChat.h"
#include "platform/ui/UI.h"

namespace yumbora {

class OrderHelpChatScreenState : public platform::ui::ObservableObject {
public:
  OrderHelpChatScreenState(page::ChatView page, std::shared_ptr<ChatTransport> transport);
  OrderHelpChat chat;
  std::shared_ptr<ChatScreenModel> model;
  // The screen draws again whenever its model announces a change.
  platform::ui::Subscription forwarding;
  std::string restaurantImage;
};

struct ChatViewController : platform::ui::View<ChatViewController> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<OrderHelpChatScreenState> state;
  bool isFromNotification = false;

  explicit ChatViewController(page::ChatView page, bool isFromNotification = false,
                              std::shared_ptr<ChatTransport> transport = std::make_shared<ServiceChatTransport>());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
