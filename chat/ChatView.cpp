#include "chat/ChatView.h"

#include "chat/ChatConversationView.h"

namespace yumbora {

using namespace platform::ui;

ChatView::ChatView(OrderModel selectedOrder, std::shared_ptr<ChatTransport> transport)
    : state([order = std::move(selectedOrder), transport = std::move(transport)] {
        page::ChatView page{.restaurantId = std::to_string(order.restaurant.id),
                            .restaurantLogo = order.restaurant.logo,
                            .orderId = order.id,
                            .orderDetails = order};
        return std::make_shared<OrderHelpChatScreenState>(page, transport, false);
      }) {}

AnyView ChatView::body() const {
  auto screen = state.object();
  auto model = screen->model;
  auto dismiss = presentationMode.get();
  return chatConversation(model, {.title = "Chat",
                                  .identifier = "ChatView",
                                  .otherPartyImage = screen->restaurantImage,
                                  .back = [dismiss] { dismiss(); },
                                  .specialRow = {},
                                  .showsInput = true,
                                  .placeholder = "Type here...",
                                  .offersCamera = false,
                                  .libraryTitle = "Photo Library",
                                  .recordsVoice = false})
      .onAppear([screen] { screen->chat.engine().appear(); })
      .onDisappear([screen] {
        screen->model->player().stop();
        screen->chat.engine().disappear();
      });
}

}  // namespace yumbora
