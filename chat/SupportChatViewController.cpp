/*
 * Draws the support chat screen and ties the chat, its model and the boards together. Changes in
 * the chat reach the model, the model's announcements are forwarded by the screen state, and the
 * body is then built again from the chat's current lists. Board rows are built from measured
 * lines, and the same lines give the board its fixed height, so drawing and measuring must use the
 * same fonts, widths and paddings. A tap goes back to the chat together with the board's own row,
 * which the chat then removes.
 */
#include "chat/SupportChatViewController.h"
#include "chat/SupportChatViewCell.h"

#include "chat/ChatConversationView.h"
#include "chat/SupportBoardHeight.h"
#include "chat/SupportBoards.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using platform::foundation::Json;

namespace {

// One text of a board in the width and font its height is measured with.
AnyView boardText(const std::string& text, const SupportBoardText& kind, Color color) {
  // The width is fixed so the text wraps where the measurement expects it to. The minimum height
  // lets a short text fill its slot while a longer one grows.
  return AnyView(Text(text).font(kind.font).foregroundColor(color))
      .frame(kSupportBoardTextWidth, std::nullopt, alignment::topLeading)
      .frame({.minHeight = kind.minimumHeight, .alignment = alignment::topLeading});
}

// A row of a board: its heading on the board's own ground, a row to choose from on white.
struct SupportOrderViewCell : View<SupportOrderViewCell> {
  SupportBoardLine line;
  std::string identifier;
  std::function<void()> choose;

  SupportOrderViewCell(SupportBoardLine line, std::string identifier, std::function<void()> choose)
      : line(std::move(line)), identifier(std::move(identifier)), choose(std::move(choose)) {}
  AnyView body() const;
};

AnyView SupportOrderViewCell::body() const {
  using Kind = SupportBoardLine::Kind;
  // An order with a date stacks three texts (name line, date, status), one without a date two, and
  // each other kind a single text.
  std::vector<AnyView> texts;
  if (line.kind == Kind::heading) {
    texts.push_back(boardText(line.text, supportBoardHeadingText(), theme::textColor()));
  } else {
    texts.push_back(boardText(line.text, supportBoardMainText(), theme::mainColor()));
    if (line.kind == Kind::order) {
      if (line.placedOn)
        texts.push_back(boardText(*line.placedOn, supportBoardPlacedOnText(), theme::subdarkTextColor()));
      texts.push_back(boardText(line.status, supportBoardStatusText(), theme::subdarkTextColor()));
    }
  }
  // The vertical padding is a shared board constant because it counts towards the row's height;
  // the horizontal padding does not.
  AnyView content = AnyView(VStack({.alignment = Leading, .spacing = 0}, std::move(texts)))
                        .padding(Vertical, kSupportBoardRowPadding)
                        .padding(Horizontal, 12)
                        .frame({.maxWidth = kInfinity, .alignment = alignment::leading});
  // A heading is returned without a button, which is why the boards may pass it an empty `choose`.
  if (!line.choosable()) return content.accessibilityIdentifier(identifier);
  // The white ground sits inside the row's padding, so rows stand apart without adding to the board's height.
  return AnyView(Button(content
                            .background(AnyView(RoundedRectangle(10, CornerStyle::Continuous).fill(colors::white))
                                            .padding(Vertical, 2))
                            .contentShape(RoundedRectangle(0)),
                        choose))
      .padding(Horizontal, 6)
      .accessibilityIdentifier(identifier);
}

// A board in the chat: its rows in a column as tall as their measured content, on the board's own ground.
struct SupportOrderListCell : View<SupportOrderListCell> {
  std::vector<AnyView> lines;
  double height = 0;
  std::string identifier;

  SupportOrderListCell(std::vector<AnyView> lines, double height, std::string identifier)
      : lines(std::move(lines)), height(height), identifier(std::move(identifier)) {}
  AnyView body() const;
};

AnyView SupportOrderListCell::body() const {
  return AnyView(VStack({.spacing = 0}, lines))
      .frame(std::nullopt, height, alignment::top)
      .padding(Vertical, 6)
      .background(Color::rgb(0.95, 0.95, 0.96))
      .clipShape(RoundedRectangle(14, CornerStyle::Continuous))
      .padding(Horizontal, 12)
      .accessibilityIdentifier(identifier);
}

// The content is read from the chat at each drawing, while `boardRow` only tells the chat which
// row a tap answers.
AnyView questionBoard(const std::shared_ptr<SupportChatScreenState>& screen, const MessageRow& boardRow) {
  auto& chat = screen->chat;
  std::vector<AnyView> views;
  // Only choices are counted, so a heading followed by two questions gives the identifiers
  // support.question.0 and support.question.1.
  std::size_t choices = 0;
  const auto lines = questionBoardLines(chat.boardQuestions(), chat.questionTitle());
  for (const auto& line : lines) {
    if (!line.choosable()) {
      views.push_back(SupportOrderViewCell(line, "support.board.heading", {}));
      continue;
    }
    // The question is copied into the tap handler because `lines` ends with this function, long
    // before a tap.
    const auto question = line.question;
    views.push_back(
        SupportOrderViewCell(line, "support.question." + std::to_string(choices++),
                             [screen, question, boardRow] { screen->chat.didSelectQuestion(question, boardRow); }));
  }
  return SupportOrderListCell(std::move(views), supportBoardHeight(lines), "support.questionBoard");
}

AnyView orderBoard(const std::shared_ptr<SupportChatScreenState>& screen, const MessageRow& boardRow) {
  auto& chat = screen->chat;
  std::vector<AnyView> views;
  std::size_t orders = 0;
  // The view-more flag goes into the line builder, so a tap on the other-order line changes the
  // board through a redraw and the board row stays in the chat.
  const auto lines = orderBoardLines(chat.orders(), chat.isViewMoreSelected());
  for (const auto& line : lines) {
    switch (line.kind) {
      case SupportBoardLine::Kind::order: {
        // Copied for the same reason as a question; a later answer may also replace the chat's
        // order list while this handler is still held.
        const auto order = *line.order;
        views.push_back(
            SupportOrderViewCell(line, "support.order." + std::to_string(orders++),
                                 [screen, order, boardRow] { screen->chat.didSelectOrder(order, boardRow); }));
        break;
      }
      case SupportBoardLine::Kind::otherOrder:
        views.push_back(
            SupportOrderViewCell(line, "support.otherOrder", [screen] { screen->chat.didSelectOtherOrder(); }));
        break;
      // Every kind other than an order or the other-order line is drawn as a heading and takes no
      // tap.
      default:
        views.push_back(SupportOrderViewCell(line, "support.board.heading", {}));
    }
  }
  return SupportOrderListCell(std::move(views), supportBoardHeight(lines), "support.orderBoard");
}

}  // namespace

// The chat is declared before the model and so is built first, which the model needs because it is
// given the chat's engine. Destruction runs the other way round, so the model reference held here
// goes before the chat.
SupportChatScreenState::SupportChatScreenState(bool isFromNotification, std::shared_ptr<ChatTransport> transport)
    : chat(isFromNotification, std::move(transport)), model(std::make_shared<ChatScreenModel>(chat.engine())) {
  model->announcesFetches = true;
  forwarding = model->objectWillChange().connect([this] { sendWillChange(); });
  // The chat's callback holds the model weakly, so it does not keep the model alive and does
  // nothing once the model is gone.
  std::weak_ptr<ChatScreenModel> weak = model;
  chat.changed = [weak] {
    if (auto model = weak.lock()) model->changed();
  };
  // With these handlers set, the engine's events go to the model directly; `changed` still reports
  // the chat's own steps, such as a new board.
  chat.setEvents(ChatScreenModel::eventsFor(model));
  // Setting the published flag is enough to raise the alert, which is bound to it in body().
  chat.ordersFailed = [this] { asksOrdersAgain = true; };
  // This closes the loop for the greeting: the model reports a message by the diner, and the chat
  // decides whether the question board follows.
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
  // The alert reads and clears the same flag that a failed orders request sets, so a retry that
  // fails can raise it again.
  auto again = Binding<bool>([screen] { return screen->asksOrdersAgain.get(); },
                             [screen](bool value) { screen->asksOrdersAgain = value; });
  return chatScreenLifecycle(
      chatConversation(model,
                       {.title = "Contact Yumbora",
                        .identifier = "SupportChatVC",
                        .otherPartyImage = "",
                        .showsAuthorPictures = false,
                        .back = [dismiss] { dismiss(); },
                        .ownRow = [screen, model](const MessageRow& row, std::size_t index) -> std::optional<AnyView> {
                          switch (supportChatRowKind(*row)) {
                            case SupportChatRowKind::questionBoard:
                              return questionBoard(screen, row);
                            case SupportChatRowKind::orderBoard:
                              return orderBoard(screen, row);
                            case SupportChatRowKind::text:
                              return AnyView(SupportChatViewCell{.model = model, .row = row, .index = index});
                            default:
                              // Pictures and voice notes get no row of their own here and are left
                              // to the shared conversation view.
                              return std::nullopt;
                          }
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
