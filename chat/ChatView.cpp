#include "chat/ChatView.h"

#include "chat/ChatConversationView.h"

namespace yumbora {

using namespace platform::ui;

namespace {

std::int64_t chatViewRestaurantOf(const OrderModel& order) {
  return order.restaurantId != 0 ? order.restaurantId : order.restaurant.id;
}

}  // namespace

OrderHelpChatViewState::OrderHelpChatViewState(OrderModel order, std::shared_ptr<ChatTransport> transport)
    : selectedOrder(std::move(order)), settingVM(std::make_shared<SettingViewModel>(std::move(transport))) {
  // The conversation is the order's restaurant's from the start, so the screen's model stands on it.
  settingVM->restaurantId = chatViewRestaurantOf(selectedOrder);
  model = std::make_shared<ChatScreenModel>(settingVM->orderHelpEngine());
  forwarding = model->objectWillChange().connect([this] { sendWillChange(); });
  settingVM->setChatEvents(ChatScreenModel::eventsFor(model));
  std::weak_ptr<SettingViewModel> viewModel = settingVM;
  model->afterDinerMessage = [viewModel] {
    if (auto settings = viewModel.lock()) settings->syncMessages();
  };
}

void OrderHelpChatViewState::prepareChat() {
  settingVM->orderId = std::to_string(selectedOrder.id);
  settingVM->orderDetail = selectedOrder;
  settingVM->restaurantId = chatViewRestaurantOf(selectedOrder);
  settingVM->restaurantImage = selectedOrder.restaurant.logo;
  settingVM->fetchNewMessages(true);
}

ChatView::ChatView(OrderModel selectedOrder, std::shared_ptr<ChatTransport> transport)
    : state([order = std::move(selectedOrder), transport = std::move(transport)] {
        return std::make_shared<OrderHelpChatViewState>(order, transport);
      }) {}

AnyView ChatView::body() const {
  auto screen = state.object();
  auto model = screen->model;
  auto dismiss = presentationMode.get();
  return chatConversation(model, {.title = "Chat",
                                  .identifier = "ChatView",
                                  .otherPartyImage = screen->selectedOrder.restaurant.logo,
                                  .back = [dismiss] { dismiss(); },
                                  .specialRow = {},
                                  .showsInput = true,
                                  .placeholder = "Type here...",
                                  .offersCamera = false,
                                  .libraryTitle = "Photo Library",
                                  .recordsVoice = false})
      .onAppear([screen] { screen->prepareChat(); })
      .onDisappear([screen] {
        screen->model->player().stop();
        screen->settingVM->orderHelpEngine().disappear();
      });
}

}  // namespace yumbora
