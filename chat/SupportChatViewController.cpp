#include "chat/SupportChatViewController.h"

#include "chat/ChatConversationView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::foundation::Json;

namespace {

AnyView boardLine(const std::string& text, const std::string& identifier, std::function<void()> action,
                  bool heading = false) {
  AnyView label = AnyView(Text(text)
                              .font(heading ? theme::semiBold(15) : theme::medium(14))
                              .foregroundColor(heading ? theme::textColor() : theme::mainColor()))
                      .padding(Vertical, 10)
                      .padding(Horizontal, 12)
                      .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
  if (heading) return label;
  return AnyView(Button(label.contentShape(RoundedRectangle(0)), std::move(action)))
      .accessibilityIdentifier(identifier);
}

AnyView board(std::vector<AnyView> lines, const std::string& identifier) {
  return VStack({.spacing = 0}, std::move(lines))
      .background(Color::rgb(0.96, 0.96, 0.97))
      .clipShape(RoundedRectangle(14, CornerStyle::Continuous))
      .padding(Horizontal, 12)
      .padding(Leading, 40)
      .accessibilityIdentifier(identifier);
}

AnyView questionBoard(const std::shared_ptr<SupportChatScreenState>& screen) {
  auto& chat = screen->chat;
  std::vector<AnyView> lines;
  if (chat.questionTitle()) lines.push_back(boardLine(*chat.questionTitle(), "", {}, true));
  auto questions = chat.boardQuestions();
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const auto question = questions[i];
    auto text = question.value("question", std::string());
    lines.push_back(boardLine(text, "support.question." + std::to_string(i),
                              [screen, question] { screen->chat.didSelectQuestion(question); }));
  }
  return board(std::move(lines), "support.questionBoard");
}

AnyView orderBoard(const std::shared_ptr<SupportChatScreenState>& screen) {
  auto& chat = screen->chat;
  const auto& orders = chat.orders();
  const bool expanded = chat.isViewMoreSelected();
  const std::size_t shown = expanded ? std::min<std::size_t>(orders.size(), orders.size() > 6 ? 5 : 6)
                                     : std::min<std::size_t>(orders.size(), 3);
  std::vector<AnyView> lines{boardLine("Which order is it about?", "", {}, true)};
  for (std::size_t i = 0; i < shown; ++i) {
    const auto order = orders[i];
    lines.push_back(boardLine("Order #" + order.orderNo + " · " + order.restaurant.restaurantName,
                              "support.order." + std::to_string(i),
                              [screen, order] { screen->chat.didSelectOrder(order); }));
  }
  if ((!expanded && orders.size() >= 4) || (expanded && orders.size() > 6))
    lines.push_back(
        boardLine("Other previous order", "support.otherOrder", [screen] { screen->chat.didSelectOtherOrder(); }));
  return board(std::move(lines), "support.orderBoard");
}

}  // namespace

SupportChatScreenState::SupportChatScreenState(bool isFromNotification, std::shared_ptr<ChatTransport> transport)
    : chat(isFromNotification, std::move(transport)), model(std::make_shared<ChatScreenModel>(chat.engine())) {
  forwarding = model->objectWillChange().connect([this] { sendWillChange(); });
  std::weak_ptr<ChatScreenModel> weak = model;
  chat.changed = [weak] {
    if (auto model = weak.lock()) model->changed();
  };
  chat.ordersFailed = [this] { asksOrdersAgain = true; };
  model->afterDinerMessage = [this] { chat.afterDinerMessage(); };
}

SupportChatViewController::SupportChatViewController(bool isFromNotification, std::shared_ptr<ChatTransport> transport)
    : state([isFromNotification, transport = std::move(transport)] {
        return std::make_shared<SupportChatScreenState>(isFromNotification, transport);
      }) {}

AnyView SupportChatViewController::body() const {
  auto screen = state.object();
  auto model = screen->model;
  (void)model->revision.get();
  auto dismiss = presentationMode.get();
  auto again = Binding<bool>([screen] { return screen->asksOrdersAgain.get(); },
                             [screen](bool value) { screen->asksOrdersAgain = value; });
  return chatScreenLifecycle(
      chatConversation(model, {.title = "Contact Yumbora",
                               .identifier = "SupportChatVC",
                               .otherPartyImage = "",
                               .back = [dismiss] { dismiss(); },
                               .specialRow =
                                   [screen](const MessageRow& row) {
                                     return row->type == MessageType::kOrderBoardMessage ? orderBoard(screen)
                                                                                         : questionBoard(screen);
                                   },
                               .showsInput = screen->chat.showsInput()})
          .alert(
              "Yumobra", again,
              {{"No", ButtonRole::Cancel, {}}, {"Yes", ButtonRole::Default, [screen] { screen->chat.fetchOrders(); }}},
              "Failed to get orders, Do you want to try again?"),
      screen, model, "AdminChat",
      [](const platform::foundation::Json& push) { return push.value("type", "") == "quillmerechat"; });
}

}  // namespace yumbora
