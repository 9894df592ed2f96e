#pragma once

// The diner's chat with support: the conversation on the chat engine, the greeting question, the question and
// order boards that start a request, and the order the request is about.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatEngine.h"
#include "chat/SupportChatDelegate.h"
#include "models/OrderRecords.h"
#include "platform/foundation/WeakReference.h"

namespace yumbora {

class SupportChat : public SupportChatDelegate {
public:
  static constexpr const char* kNoOrdersText =
      "Hi, It seems you have not order from Yumbora, First order and then try again.";

  SupportChat(bool isFromNotification, std::shared_ptr<ChatTransport> transport, ChatEngineOptions base = {});

  ChatEngine& engine() { return engine_; }
  // Told after every change the screen shows (rows, boards, the input bar).
  std::function<void()> changed;
  // The engine's events, passed on after the chat's own handling (in place of `changed` for them), so the list can
  // follow its end.
  void setEvents(ChatEngine::Events events) { forwarded_ = std::move(events); }
  // The orders request failed: the screen asks whether to try again.
  std::function<void()> ordersFailed;

  // Board contents: the latest answers decide what every board row shows.
  const platform::foundation::Json& questionList() const { return arrQuestionList_; }
  std::vector<platform::foundation::Json> boardQuestions() const;
  const std::optional<std::string>& questionTitle() const { return strQuestionTitle_; }
  const std::vector<OrderModel>& orders() const { return arrOrderList_; }
  bool isViewMoreSelected() const { return isViewMoreSelected_; }
  bool showsInput() const { return showsInput_; }

  void fetchQuestions(bool isOrderQuestion);
  void fetchOrders();
  // A choice on a board takes that board's row away (none given: the newest board of its kind).
  void didSelectQuestion(const platform::foundation::Json& question, const MessageRow& board = nullptr) override;
  void didSelectOrder(const OrderModel& order, const MessageRow& board = nullptr) override;
  void didSelectOtherOrder() override;
  // After the diner's own message: a first message after the greeting brings the question board.
  void afterDinerMessage();

private:
  ChatEngine::Events forwarded_;
  void handleQuestions(const std::optional<platform::foundation::Json>& answer, bool isOrderQuestion);
  void handleOrders(const std::optional<platform::foundation::Json>& answer);
  bool removeBoard(MessageType type, const MessageRow& board);
  MessageRow appendRow(const std::string& text, std::int64_t admin, MessageType type = MessageType::kTextMessage);
  void tell();

  std::int64_t customer() const;

  bool isFromNotification_;
  std::function<std::optional<std::int64_t>()> customerId_;
  std::shared_ptr<ChatTransport> transport_;
  ChatEngine engine_;
  platform::foundation::Json arrQuestionList_ = platform::foundation::Json::array();
  std::optional<std::string> strQuestionTitle_;
  std::vector<OrderModel> arrOrderList_;
  bool isViewMoreSelected_ = false;
  bool showsInput_ = false;
  platform::foundation::WeakAnchor<SupportChat> anchor_{this};
};

}  // namespace yumbora
