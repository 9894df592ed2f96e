/*
 * Runs the support conversation as a chain of local rows and requests on top of the chat engine.
 * The engine's first load either asks for the greeting question or, for a chat opened from a
 * notification, just shows the input. From there a diner's message, a chosen question and a chosen
 * order can each bring the next board. Answers are kept in the question and order lists first and
 * a board row is appended after, since the row itself carries no content. Most steps end in
 * tell(), so the screen draws the finished state.
 */
#include "chat/SupportChat.h"

#include <algorithm>

#include "chat/ChatDates.h"
#include "chat/RestaurantChatList.h"
#include "chat/SupportBoards.h"
#include "network/StoredValues.h"
#include "network/ValueText.h"

namespace yumbora {

using platform::foundation::Json;

namespace {

// An empty list passes, so callers check for emptiness before they read entry 0.
bool isListOfObjects(const Json& value) {
  if (!value.is_array()) return false;
  for (const auto& member : value)
    if (!member.is_object()) return false;
  return true;
}

// These four settings replace whatever the caller passed; the rest of `base`, such as the customer
// lookup, is kept. Polling runs every 30,000 ms, which is 30 seconds.
ChatEngineOptions supportOptions(ChatEngineOptions base) {
  base.endpoint = "chat/";
  base.callerKey = "user_id";
  base.sendsTextKind = false;
  base.pollInterval = std::chrono::milliseconds(30'000);
  return base;
}

std::string nowText() { return chatRowDateText(platform::foundation::Date::now()); }

}  // namespace

SupportChat::SupportChat(bool isFromNotification, std::shared_ptr<ChatTransport> transport, ChatEngineOptions base)
    : isFromNotification_(isFromNotification),
      customerId_(base.customerId),
      transport_(transport),
      engine_(supportOptions(base), transport) {
  // The chat does its own part before passing an event on, so a forwarded handler already sees the
  // new input state. tell() runs only when no handler was set, so one event is not announced twice
  // from here.
  engine_.setEvents({[this](bool firstLoad, std::size_t added) {
                       if (firstLoad && !isFromNotification_) fetchQuestions(false);
                       if (firstLoad && isFromNotification_) showsInput_ = true;
                       if (forwarded_.fetched)
                         forwarded_.fetched(firstLoad, added);
                       else
                         tell();
                     },
                     [this](const MessageRow& row) {
                       if (forwarded_.sendFinished)
                         forwarded_.sendFinished(row);
                       else
                         tell();
                     }});
}

// A lookup given in the options wins over the stored id even when it finds nothing; the result is
// then 0.
std::int64_t SupportChat::customer() const {
  return (customerId_ ? customerId_() : StoredValues::customerId()).value_or(0);
}

void SupportChat::tell() {
  if (changed) changed();
}

// Only the first entry of the latest answer supplies the board. A missing or malformed "questions"
// gives an empty list, which afterDinerMessage() takes as no board to show.
std::vector<Json> SupportChat::boardQuestions() const {
  std::vector<Json> questions;
  if (arrQuestionList_.empty() || !arrQuestionList_[0].is_object()) return questions;
  auto found = arrQuestionList_[0].find("questions");
  if (found == arrQuestionList_[0].end() || !isListOfObjects(*found)) return questions;
  for (const auto& question : *found) questions.push_back(question);
  return questions;
}

// Author and date are set on text rows only; for a board row both `text` and `admin` are ignored.
// In `admin`, 0 marks the diner and 1 support.
MessageRow SupportChat::appendRow(const std::string& text, std::int64_t admin, MessageType type) {
  auto row = std::make_shared<MessagesCellData>();
  row->type = type;
  if (type == MessageType::kTextMessage) {
    row->strMessage = text;
    row->isAdmin = admin;
    row->date = nowText();
  }
  engine_.appendLocalRow(row);
  return row;
}

void SupportChat::fetchQuestions(bool isOrderQuestion) {
  ChatRequest request = isOrderQuestion ? ChatRequest{"GET", "chat/chat-order-question", Json::object(), std::nullopt}
                                        : ChatRequest{"POST", "chat/chat-general-question/",
                                                      Json{{"id", std::to_string(customer())}}, std::nullopt};
  // The answer can arrive after this chat is gone, so the anchor is tested before `this` is used.
  transport_->send(std::move(request), [this, alive = anchor_.ref(), isOrderQuestion](std::optional<Json> answer) {
    if (alive) handleQuestions(answer, isOrderQuestion);
  });
}

void SupportChat::handleQuestions(const std::optional<Json>& answer, bool isOrderQuestion) {
  // A failed or malformed answer keeps the earlier questions, and the input still opens so the
  // diner can write.
  if (answer && isListOfObjects(*answer)) {
    arrQuestionList_ = *answer;
    if (isOrderQuestion && !answer->empty()) {
      auto title = (*answer)[0].find("question");
      if (title != (*answer)[0].end() && title->is_string()) strQuestionTitle_ = title->get<std::string>();
    }
    if (!answer->empty()) {
      if (isOrderQuestion) {
        appendRow("", 0, MessageType::kSupportBoardMessage);
        engine_.stopPolling();
      } else {
        auto greeting = appendRow(supportTextOf((*answer)[0], "question"), 1);
        // This mark is what afterDinerMessage() looks for to recognise the first reply.
        greeting->isQuestionMessage = true;
      }
    }
  }
  showsInput_ = true;
  tell();
}

void SupportChat::afterDinerMessage() {
  const auto& rows = engine_.rows();
  // The diner's row must already be the last one. With rows [greeting, "Hello"], rows[0] is the
  // greeting and the board follows; after a further message the row before last is no longer the
  // greeting, so nothing happens.
  if (rows.size() < 2 || !rows[rows.size() - 2]->isQuestionMessage || boardQuestions().empty()) return;
  appendRow("", 0, MessageType::kSupportBoardMessage);
  showsInput_ = false;
  engine_.stopPolling();
  tell();
}

void SupportChat::fetchOrders() {
  Json parameters{{"customer_id", customer()}, {"per_page", "6"}, {"completed", "1"}};
  transport_->send({"GET", "orders/", parameters, std::nullopt},
                   [this, alive = anchor_.ref()](std::optional<Json> answer) {
                     if (alive) handleOrders(answer);
                   });
}

// There are three outcomes: no usable answer opens the input and reports the failure, an empty
// list appends a support text, and a filled list replaces the input with the order board.
void SupportChat::handleOrders(const std::optional<Json>& answer) {
  auto decoded = ordersFromAnswer(answer);
  if (!decoded) {
    showsInput_ = true;
    tell();
    if (ordersFailed) ordersFailed();
    return;
  }
  arrOrderList_ = std::move(*decoded);
  if (arrOrderList_.empty()) {
    appendRow(kNoOrdersText, 1);
    showsInput_ = true;
  } else {
    showsInput_ = false;
    appendRow("", 0, MessageType::kOrderBoardMessage);
    engine_.stopPolling();
  }
  tell();
}

bool SupportChat::removeBoard(MessageType type, const MessageRow& board) {
  // This is a copy of the list, so the iterators and the row passed to removeRow() stay valid
  // while the engine changes its own.
  const auto rows = engine_.rows();
  if (board) {
    // A board already answered (a second tap before it went) takes no second choice.
    if (std::find(rows.begin(), rows.end(), board) == rows.end()) return false;
    engine_.removeRow(board);
    return true;
  }
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if ((*it)->type == type) {
      engine_.removeRow(*it);
      break;
    }
  // With no board given the choice goes ahead even if no row of that kind was found.
  return true;
}

void SupportChat::didSelectQuestion(const Json& question, const MessageRow& board) {
  if (!removeBoard(MessageType::kSupportBoardMessage, board)) return;
  showsInput_ = true;
  auto chosen = appendRow(supportTextOf(question, "question"), 0);
  // The row is appended before it is sent, so the text shows at once and sendFinished can refer to
  // the same row.
  engine_.send(chosen, chosen->strMessage, std::nullopt, 0);
  if (supportTextOf(question, "type") == "order_help")
    fetchOrders();
  else
    engine_.fetchNow();
  auto sub = question.find("sub_question");
  // The first sub-question appears as support's reply without waiting for the orders or the
  // engine's fetch.
  if (sub != question.end() && isListOfObjects(*sub) && !sub->empty())
    appendRow(supportTextOf((*sub)[0], "question"), 1);
  tell();
}

void SupportChat::didSelectOrder(const OrderModel& order, const MessageRow& board) {
  if (!removeBoard(MessageType::kOrderBoardMessage, board)) return;
  // The order id is set before the send below, so the engine already knows the order when the text
  // goes out.
  engine_.setOrderId(order.id);
  auto chosen = appendRow(chosenOrderText(order), 0);
  fetchQuestions(true);
  engine_.send(chosen, chosen->strMessage, std::nullopt, 0);
  engine_.fetchNow();
  tell();
}

void SupportChat::didSelectOtherOrder() {
  // The flag only goes from false to true, so a repeated tap causes no further redraw.
  if (isViewMoreSelected_) return;
  isViewMoreSelected_ = true;
  tell();
}

}  // namespace yumbora
