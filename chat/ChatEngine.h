#pragma once

// One chat conversation with the service: loading, polling, building rows, optimistic sending and the last
// id seen. The order-help chats and the support chat each run one with their own options.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chat/ChatDates.h"
#include "chat/ChatTransport.h"
#include "chat/MessagesCellData.h"
#include "models/ChatRecords.h"
#include "platform/foundation/WeakReference.h"

namespace yumbora {

struct ChatEngineOptions {
  std::string endpoint;   // "order-help/" or "chat/"
  std::string callerKey;  // "customer_id" or "user_id"
  // Fixed parameters of every request of this conversation ({"restaurant_id": 13}).
  platform::foundation::Json conversation = platform::foundation::Json::object();
  // Whether a text send carries "is_attach" "0" (the support chat sends the kind only for attachments).
  bool sendsTextKind = true;
  // Every handled answer schedules the next fetch this long ahead while the chat is shown; none: no polling.
  std::optional<std::chrono::milliseconds> pollInterval;
  std::function<std::optional<std::int64_t>()> customerId;  // empty: the stored customer id
  std::function<bool()> sessionIsLive;                      // empty: the stored sign-in flag
  std::function<std::int64_t()> unixSeconds;                // empty: the system clock; names uploads
};

class ChatEngine {
public:
  struct Events {
    // After each handled fetch answer: whether it was the first load and how many rows it added.
    std::function<void(bool firstLoad, std::size_t added)> fetched;
    // After a send's answer changed its row (delivered or failed).
    std::function<void(const MessageRow& row)> sendFinished;
  };

  ChatEngine(ChatEngineOptions options, std::shared_ptr<ChatTransport> transport);
  ~ChatEngine();
  ChatEngine(const ChatEngine&) = delete;
  ChatEngine& operator=(const ChatEngine&) = delete;

  void setEvents(Events events) { events_ = std::move(events); }

  const std::vector<MessageRow>& rows() const { return rows_; }
  // The rows fetched since the diner last saw the end of the list.
  const std::vector<MessageRow>& newRows() const { return newRows_; }
  void clearNewRows() { newRows_.clear(); }
  std::int64_t lastMessageId() const { return lastId_; }
  bool isSendApiRunning() const { return uploadsRunning_ > 0; }
  bool isPolling() const { return pollPending_; }
  bool isFetching() const { return fetchInFlight_; }
  bool hasLoaded() const { return loaded_; }
  bool isShown() const { return shown_; }

  // The first appearance loads the conversation; a later one fetches what came meanwhile and resumes polling.
  void appear();
  // Stops polling; an answer still on its way adds its rows but schedules nothing.
  void disappear();
  // Fetches at once (a board choice), whatever is pending.
  void fetchNow();
  // Cancels the pending fetch until the next fetch (a board waits for the diner).
  void stopPolling();
  // While `busy` answers true (a voice note being fetched to play), a fetch asks nothing and the poll tries again
  // a full interval later, as it does while an upload runs.
  void holdFetchesWhile(std::function<bool()> busy) { heldBack_ = std::move(busy); }

  // The order later messages are about ("order_id"); none sends no order.
  void setOrderId(std::optional<std::int64_t> orderId) { orderId_ = orderId; }
  std::optional<std::int64_t> orderId() const { return orderId_; }

  // Appends the diner's row at once and sends it; its answer replaces the row's contents or marks it failed.
  MessageRow sendText(const std::string& text, const std::string& date);
  MessageRow sendImage(std::vector<std::uint8_t> pictureBytes, platform::ui::uikit::Image picture,
                       const std::string& date);
  MessageRow sendVoiceNote(std::vector<std::uint8_t> m4aBytes, const std::string& date);
  // Sends a row already in the list (a board choice).
  void send(const MessageRow& row, const std::string& text, std::optional<std::vector<std::uint8_t>> bytes,
            std::int64_t kind);

  // Rows of this device only (greeting, boards, replies shown, not sent).
  void appendLocalRow(MessageRow row);
  void removeRow(const MessageRow& row);

  // A row for a stored message (the rows of one answer share `dates`).
  static MessageRow rowFor(const ChatMessageModel& message);
  static MessageRow rowFor(const ChatMessageModel& message, ChatRowDates& dates);

private:
  void fetch(bool firstLoad);
  void handleFetch(std::vector<FetchedMessage> messages, bool firstLoad);
  void handleSend(const MessageRow& row, std::optional<platform::foundation::Json> answer, std::int64_t kind,
                  std::optional<std::vector<std::uint8_t>> bytes, bool upload);
  void schedulePoll();
  std::optional<std::int64_t> customer() const;
  bool sessionLive() const;
  std::int64_t now() const;

  ChatEngineOptions options_;
  std::shared_ptr<ChatTransport> transport_;
  Events events_;
  std::function<bool()> heldBack_;
  std::vector<MessageRow> rows_;
  std::vector<MessageRow> newRows_;
  std::set<std::int64_t> shownIds_;
  std::int64_t lastId_ = 0;
  std::optional<std::int64_t> orderId_;
  int uploadsRunning_ = 0;
  bool shown_ = false;
  bool loaded_ = false;
  bool fetchInFlight_ = false;
  bool pollPending_ = false;
  platform::foundation::WeakAnchor<ChatEngine> anchor_{this};
};

}  // namespace yumbora
