#include "chat/SupportChatViewController.h"

#include "chat/ChatConversationView.h"
#include "chat/SupportBoards.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::foundation::Json;

namespace {

// A board: its heading on the board's own ground, the rows to choose from on white.
AnyView supportBoardLine(const SupportBoardLine& line, const std::string& identifier, std::function<void()> choose) {
  using Kind = SupportBoardLine::Kind;
  std::vector<AnyView> texts;
  if (line.kind == Kind::heading) {
    texts.push_back(AnyView(Text(line.text).font(theme::medium(15)).foregroundColor(theme::textColor())));
  } else {
    texts.push_back(AnyView(Text(line.text).font(theme::medium(13)).foregroundColor(theme::mainColor())));
    if (line.kind == Kind::order) {
      if (line.placedOn)
        texts.push_back(
            AnyView(Text(*line.placedOn).font(theme::regular(12)).foregroundColor(theme::subdarkTextColor())));
      texts.push_back(AnyView(Text(line.status).font(theme::regular(10)).foregroundColor(theme::subdarkTextColor())));
    }
  }
  AnyView content = AnyView(VStack({.alignment = Leading, .spacing = 3}, std::move(texts)))
                        .padding(Vertical, 8)
                        .padding(Horizontal, 12)
                        .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
  if (!line.choosable()) return content.accessibilityIdentifier(identifier);
  return AnyView(Button(content.background(colors::white)
                            .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
                            .contentShape(RoundedRectangle(0)),
                        std::move(choose)))
      .padding(Horizontal, 6)
      .accessibilityIdentifier(identifier);
}

AnyView supportBoard(std::vector<AnyView> lines, const std::string& identifier) {
  return VStack({.spacing = 4}, std::move(lines))
      .padding(Vertical, 6)
      .background(Color::rgb(0.95, 0.95, 0.96))
      .clipShape(RoundedRectangle(14, CornerStyle::Continuous))
      .padding(Horizontal, 12)
      .accessibilityIdentifier(identifier);
}

AnyView questionBoard(const std::shared_ptr<SupportChatScreenState>& screen, const MessageRow& boardRow) {
  auto& chat = screen->chat;
  std::vector<AnyView> views;
  std::size_t choices = 0;
  for (const auto& line : questionBoardLines(chat.boardQuestions(), chat.questionTitle())) {
    if (!line.choosable()) {
      views.push_back(supportBoardLine(line, "support.board.heading", {}));
      continue;
    }
    const auto question = line.question;
    views.push_back(
        supportBoardLine(line, "support.question." + std::to_string(choices++),
                         [screen, question, boardRow] { screen->chat.didSelectQuestion(question, boardRow); }));
  }
  return supportBoard(std::move(views), "support.questionBoard");
}

AnyView orderBoard(const std::shared_ptr<SupportChatScreenState>& screen, const MessageRow& boardRow) {
  auto& chat = screen->chat;
  std::vector<AnyView> views;
  std::size_t orders = 0;
  for (const auto& line : orderBoardLines(chat.orders(), chat.isViewMoreSelected())) {
    switch (line.kind) {
      case SupportBoardLine::Kind::order: {
        const auto order = *line.order;
        views.push_back(supportBoardLine(line, "support.order." + std::to_string(orders++),
                                         [screen, order, boardRow] { screen->chat.didSelectOrder(order, boardRow); }));
        break;
      }
      case SupportBoardLine::Kind::otherOrder:
        views.push_back(supportBoardLine(line, "support.otherOrder", [screen] { screen->chat.didSelectOtherOrder(); }));
        break;
      default:
        views.push_back(supportBoardLine(line, "support.board.heading", {}));
    }
  }
  return supportBoard(std::move(views), "support.orderBoard");
}

}  // namespace

SupportChatScreenState::SupportChatScreenState(bool isFromNotification, std::shared_ptr<ChatTransport> transport)
    : chat(isFromNotification, std::move(transport)), model(std::make_shared<ChatScreenModel>(chat.engine())) {
  model->announcesFetches = true;
  forwarding = model->objectWillChange().connect([this] { sendWillChange(); });
  std::weak_ptr<ChatScreenModel> weak = model;
  chat.changed = [weak] {
    if (auto model = weak.lock()) model->changed();
  };
  chat.setEvents(ChatScreenModel::eventsFor(model));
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
                               .showsAuthorPictures = false,
                               .back = [dismiss] { dismiss(); },
                               .specialRow =
                                   [screen](const MessageRow& row) {
                                     return row->type == MessageType::kSupportBoardMessage ? questionBoard(screen, row)
                                                                                           : orderBoard(screen, row);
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
