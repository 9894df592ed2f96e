#pragma once

// The support chat (page `contactyumbora`, and the cover of a tapped support-chat push): the conversation with
// support, its greeting, the question and order boards, and the diner's messages.

#include <memory>

#include "chat/ChatScreenModel.h"
#include "chat/SupportChat.h"
#include "platform/ui/UI.h"

namespace yumbora {

class SupportChatScreenState : public platform::ui::ObservableObject {
public:
  SupportChatScreenState(bool isFromNotification, std::shared_ptr<ChatTransport> transport);
  SupportChat chat;
  std::shared_ptr<ChatScreenModel> model;
  // The screen draws again whenever its model announces a change.
  platform::ui::Subscription forwarding;
  platform::ui::Published<bool> asksOrdersAgain{this, false};
};

struct SupportChatViewController : platform::ui::View<SupportChatViewController> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<SupportChatScreenState> state;

  explicit SupportChatViewController(bool isFromNotification = false, std::shared_ptr<ChatTransport> transport =
                                                                          std::make_shared<ServiceChatTransport>());

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
