/*
 * Ties one order-help conversation to a chat screen. The state object builds the conversation from
 * the page, wraps its engine in a screen model and routes events from the conversation to the
 * model and resends back. body() reads the model's revision and gives both objects to the shared
 * conversation and lifecycle helpers.
 */
#include "chat/ChatViewController.h"

#include "chat/ChatConversationView.h"

namespace yumbora {

using namespace platform::ui;

// The model is built on the engine inside chat, so chat must stay declared before model.
OrderHelpChatScreenState::OrderHelpChatScreenState(page::ChatView page, std::shared_ptr<ChatTransport> transport)
    : chat(OrderHelpChatOptions{page.restaurantId, page.orderDetails, page.orderId, true}, std::move(transport)),
      model(std::make_shared<ChatScreenModel>(chat.engine())),
      restaurantImage(page.restaurantLogo) {
  // A logo given with the page wins; the order's own fills in only for an empty one.
  if (restaurantImage.empty() && page.orderDetails) restaurantImage = page.orderDetails->restaurant.logo;
  model->announcesFetches = true;
  forwarding = model->objectWillChange().connect([this] { sendWillChange(); });
  // The model listens through the chat, not on the engine, whose event slots hold the chat's own
  // handlers for the opening message.
  chat.setEvents(ChatScreenModel::eventsFor(model));
  model->resendHook = [this](const MessageRow& row) { chat.resend(row); };
}

ChatViewController::ChatViewController(page::ChatView page, bool isFromNotification,
                                       std::shared_ptr<ChatTransport> transport)
    : state([page = std::move(page), transport = std::move(transport)] {
        return std::make_shared<OrderHelpChatScreenState>(page, transport);
      }),
      isFromNotification(isFromNotification) {}

AnyView ChatViewController::body() const {
  auto screen = state.object();
  auto model = screen->model;
  (void)model->revision.get();
  auto dismiss = presentationMode.get();
  const std::string restaurantId = screen->chat.restaurantId();
  return chatScreenLifecycle(chatConversation(model, {.title = "Chat",
                                                      .identifier = "ChatVC",
                                                      .otherPartyImage = screen->restaurantImage,
                                                      .back = [dismiss] { dismiss(); },
                                                      .ownRow = {},
                                                      .showsInput = true}),
                             screen, model, "RestaurantChat", [restaurantId](const platform::foundation::Json& push) {
                               return push.value("type", "") == "restaurantchat" &&
                                      push.value("restaurant_id", "") == restaurantId;
                             });
}

}  // namespace yumbora
