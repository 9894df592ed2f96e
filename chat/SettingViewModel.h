#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatEngine.h"
#include "chat/ChatTransport.h"
#include "chat/MessagesCellData.h"
#include "chat/OrderHelpChat.h"
#include "models/ChatRecords.h"
#include "models/OrderRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The view model the settings, account-deletion and notification-preference screens, the order picker and the
// declarative order-help chat share as a type, each screen making its own: deleting the signed-in account,
// loading the diner's completed orders, saving the notification preferences, and the order-help messages with
// one restaurant (on the one chat engine) and the list of the diner's restaurant chats.
class SettingViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<SettingViewModel> {
public:
  // `transport` and `chatOptions` (the clock, the customer) are what tests replace; empty: the service API.
  explicit SettingViewModel(std::shared_ptr<ChatTransport> transport = nullptr, ChatEngineOptions chatOptions = {});

  // The seven notification preferences, in the order they are given and sent.
  static constexpr std::array<const char*, 7> kNotificationPreferenceKeys{
      "order_place", "order_accept", "order_reject",    "order_delivered",
      "book_table",  "book_status",  "important_update"};

  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<std::vector<OrderModel>> arrOrder{this};

  // The order-help chat: set by the chat screen before its first operation, which starts the conversation
  // with that restaurant; the conversation stays with it for the model's life.
  platform::ui::Published<std::int64_t> restaurantId{this, 0};
  platform::ui::Published<std::string> restaurantImage{this};
  // The order's id as decimal text; sent as "order_id" when not empty.
  platform::ui::Published<std::string> orderId{this};
  // Every row of the chat, oldest first, and the rows fetched since the model was made (the same objects).
  platform::ui::Published<std::vector<MessageRow>> arrMessages{this};
  platform::ui::Published<std::vector<MessageRow>> arrNewMessages{this};
  platform::ui::Published<OrderModel> orderDetail{this};
  // The id of the latest stored message fetched; 0: none yet.
  platform::ui::Published<std::int64_t> lastMessageId{this, 0};
  platform::ui::Published<std::vector<RestaurantChatList>> arrChatList{this};
  platform::ui::Published<bool> emptyChatList{this, true};
  // While set, no messages are fetched (nothing of this model sets it).
  bool isAudioDownloading = false;
  // An attachment is being uploaded; no messages are fetched meanwhile.
  bool isSendApiRunning() const;

  // DELETE "users/{customer id}". Once the service accepted it the session ends on the device (as a sign-out
  // does) and `completion` gets true on the main queue; a refusal raises the alert and changes nothing stored.
  // One deletion is sent however often this is called: a call while one is under way, or after one
  // succeeded, does nothing.
  void deleteAccount(std::function<void(bool)> completion);
  // GET "orders/" with the customer id and "completed" "1"; replaces `arrOrder` on success.
  void fetchOrders();
  // POST "users/{customer id}" with the seven values (in the order of kNotificationPreferenceKeys) as they
  // stand and "role_id" 5. Sends nothing while nobody is signed in (false). A success answer that is the
  // signed-in diner's record becomes the stored user; a refusal raises the alert and then calls `refused` on
  // the main queue.
  bool updateNotificationSettings(const std::array<std::string, 7>& values, std::function<void()> refused = {});

  // Fetches the messages newer than the last one fetched; nothing while an upload runs or audio downloads.
  // The first first-load fetch loads the chat so far and then sends the opening message about `orderDetail`;
  // a later one fetches what came meanwhile.
  void fetchNewMessages(bool firstLoad);
  // Sends one message for the row at `index` of `arrMessages` (negative: a row made and appended now). The
  // answer replaces the row's contents with the stored message, or marks it failed. An index past the rows
  // sends nothing. `kind` is "is_attach": 0 text, 1 image, 2 voice note.
  void sendMessage(const std::string& text, std::optional<std::vector<std::uint8_t>> attachment, std::int64_t kind,
                   std::ptrdiff_t index);
  // Appends and sends the opening message about `orderDetail`; nothing when `send` is false or there is no order.
  void sendOrderIssueMessage(bool send);
  // GET "order-help/" with "restaurant_group" "1", "nopaginate" "1" and the customer id: the diner's
  // restaurant chats into `arrChatList`; a failure leaves it empty.
  void fetchChatList();

  // The engine of the order-help chat (made with `restaurantId` on first use), for the chat screen's own
  // drawing and sending; `events` follow the model's own handling of each answer.
  ChatEngine& orderHelpEngine();
  void setChatEvents(ChatEngine::Events events) { chatEvents_ = std::move(events); }
  // Copies the engine's rows and last id into the published state (after the screen sent through the engine).
  void syncMessages();

private:
  OrderHelpChat& orderHelpChat();

  std::shared_ptr<ChatTransport> transport_;
  ChatEngineOptions chatOptions_;
  std::unique_ptr<OrderHelpChat> chat_;
  ChatEngine::Events chatEvents_;
  bool deletionUnderWay_ = false;
  bool deleted_ = false;
};

}  // namespace yumbora
