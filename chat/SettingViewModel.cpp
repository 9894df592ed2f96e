#include "chat/SettingViewModel.h"

#include "app/SessionClearing.h"
#include "chat/ChatDates.h"
#include "models/FieldTable.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/FailureMessages.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

// The completed orders of the order picker; an answer without "data" is an empty list.
struct CompletedOrdersModel {
  std::vector<OrderModel> data;
};
YUMBORA_DECLARE_RECORD(CompletedOrdersModel);

using namespace fields;
YUMBORA_DEFINE_RECORD(CompletedOrdersModel, list("data", &CompletedOrdersModel::data, Nested::Pass, 1))

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

namespace {}  // namespace

SettingViewModel::SettingViewModel(std::shared_ptr<ChatTransport> transport, ChatEngineOptions chatOptions)
    : transport_(transport ? std::move(transport) : std::make_shared<ServiceChatTransport>()),
      chatOptions_(std::move(chatOptions)) {}

void SettingViewModel::deleteAccount(std::function<void(bool)> completion) {
  if (deletionUnderWay_ || deleted_) return;
  deletionUnderWay_ = true;
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      Json{{"role_id", kCustomerRoleId}}, std::nullopt, {std::to_string(customer)}, AppConstants::usersURL(),
      HTTPMethod::DELETE, BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async([self, message, record, completion] {
          self->deletionUnderWay_ = false;
          self->inProgress = false;
          if (!record) {
            self->errorMessage = FailureMessage::orNoMessage(message);
            self->showError = true;
            return;
          }
          self->deleted_ = true;
          clearSignedInSession();
          if (completion) completion(true);
        });
      });
}

void SettingViewModel::fetchOrders() {
  inProgress = true;
  const auto customer = StoredValues::customerId().value_or(0);
  auto self = shared_from_this();
  APIManager().requestBuilder<CompletedOrdersModel>(
      Json{{"customer_id", customer}, {"completed", "1"}}, std::nullopt, {}, AppConstants::apiBase() + "orders/",
      HTTPMethod::GET, BodyType::formURLEncoded, false,
      [self](std::string message, std::optional<CompletedOrdersModel> record, std::optional<Json>) {
        DispatchQueue::main().async([self, message, record] {
          self->inProgress = false;
          if (record) {
            self->arrOrder = record->data;
            return;
          }
          self->errorMessage = FailureMessage::orNoMessage(message);
          self->showError = true;
        });
      });
}

bool SettingViewModel::updateNotificationSettings(const std::array<std::string, 7>& values,
                                                  std::function<void()> refused) {
  auto customer = StoredValues::customerId();
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin) || !customer || *customer <= 0)
    return false;
  Json parameters = Json::object();
  for (std::size_t index = 0; index < values.size(); ++index)
    parameters[kNotificationPreferenceKeys[index]] = values[index];
  parameters["role_id"] = kCustomerRoleId;
  inProgress = true;
  APIManager().requestBuilder<UserModel>(
      parameters, std::nullopt, {std::to_string(*customer)}, AppConstants::usersURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self = shared_from_this(), refused = std::move(refused), customer = *customer](
          std::string message, std::optional<UserModel> user, std::optional<Json>) mutable {
        DispatchQueue::main().async([self = std::move(self), refused = std::move(refused), customer,
                                     message = std::move(message), user = std::move(user)]() mutable {
          self->inProgress = false;
          if (user) {
            // Only the signed-in diner's own record replaces the stored one.
            if (user->id == customer && StoredValues::customerId() == customer) StoredValues::setUserData(*user);
            return;
          }
          self->errorMessage = FailureMessage::orNoMessage(message);
          self->showError = true;
          if (refused) refused();
        });
      });
  return true;
}

OrderHelpChat& SettingViewModel::orderHelpChat() {
  if (!chat_) {
    OrderHelpChatOptions options{.restaurantId = std::to_string(restaurantId.get()),
                                 .orderDetail = std::nullopt,
                                 .orderId = std::nullopt,
                                 .polls = false};
    chat_ = std::make_unique<OrderHelpChat>(std::move(options), transport_, chatOptions_);
    // The model sends the opening message itself, after the first load's rows.
    chat_->setEvents({[this](bool firstLoad, std::size_t added) {
                        inProgress = false;
                        const auto& fresh = chat_->engine().newRows();
                        auto arrived = arrNewMessages.get();
                        arrived.insert(arrived.end(), fresh.end() - static_cast<std::ptrdiff_t>(added), fresh.end());
                        arrNewMessages = std::move(arrived);
                        syncMessages();
                        if (firstLoad) sendOrderIssueMessage(true);
                        if (chatEvents_.fetched) chatEvents_.fetched(firstLoad, added);
                      },
                      [this](const MessageRow& row) {
                        if (!chat_->engine().isSendApiRunning()) inProgress = false;
                        syncMessages();
                        if (chatEvents_.sendFinished) chatEvents_.sendFinished(row);
                      }});
  }
  // The order id the screen set is what later messages are about; an empty one, or one not of digits, none.
  const auto& text = orderId.get();
  if (!text.empty() && text.size() < 19 && text.find_first_not_of("0123456789") == std::string::npos)
    chat_->engine().setOrderId(std::stoll(text));
  else
    chat_->engine().setOrderId(std::nullopt);
  return *chat_;
}

ChatEngine& SettingViewModel::orderHelpEngine() { return orderHelpChat().engine(); }

bool SettingViewModel::isSendApiRunning() const { return chat_ && chat_->engine().isSendApiRunning(); }

void SettingViewModel::syncMessages() {
  if (!chat_) return;
  auto& engine = chat_->engine();
  if (arrMessages.get() != engine.rows()) arrMessages = engine.rows();
  if (lastMessageId.get() != engine.lastMessageId()) lastMessageId = engine.lastMessageId();
  if (auto id = engine.orderId()) {
    auto text = std::to_string(*id);
    if (orderId.get() != text) orderId = std::move(text);
  }
}

void SettingViewModel::fetchNewMessages(bool firstLoad) {
  if (isSendApiRunning() || isAudioDownloading) return;
  auto& engine = orderHelpEngine();
  if (firstLoad)
    engine.appear();
  else
    engine.fetchNow();
  if (firstLoad && engine.isFetching()) inProgress = true;
}

void SettingViewModel::sendMessage(const std::string& text, std::optional<std::vector<std::uint8_t>> attachment,
                                   std::int64_t kind, std::ptrdiff_t index) {
  auto& engine = orderHelpEngine();
  MessageRow row;
  if (index < 0) {
    row = std::make_shared<MessagesCellData>();
    row->strMessage = text;
    row->isAttach = kind;
    row->date = chatRowDateText(platform::foundation::Date::now());
    engine.appendLocalRow(row);
  } else if (static_cast<std::size_t>(index) < engine.rows().size()) {
    row = engine.rows()[static_cast<std::size_t>(index)];
    row->isFailed = false;
  } else {
    return;
  }
  // A voice note's row keeps the sound, to play it and to send it again should this send fail.
  if (kind == 2 && attachment) row->audioFile = attachment;
  if (attachment) inProgress = true;
  engine.send(row, text, std::move(attachment), kind);
  syncMessages();
}

void SettingViewModel::sendOrderIssueMessage(bool send) {
  if (!send || orderDetail.get().id == 0) return;
  orderHelpChat().sendOpeningMessage(orderDetail.get());
  syncMessages();
}

void SettingViewModel::fetchChatList() {
  inProgress = true;
  auto customer = chatOptions_.customerId ? chatOptions_.customerId() : StoredValues::customerId();
  ChatRequest request{"GET", OrderHelpChat::kEndpoint,
                      Json{{"restaurant_group", "1"}, {"nopaginate", "1"}, {"customer_id", customer.value_or(0)}},
                      std::nullopt};
  std::weak_ptr<SettingViewModel> weak = weak_from_this();
  transport_->send(std::move(request), [weak](std::optional<Json> answer) {
    auto self = weak.lock();
    if (!self) return;
    self->inProgress = false;
    std::vector<RestaurantChatList> chats;
    if (answer && answer->is_array()) {
      try {
        chats = decodeRecord<std::vector<RestaurantChatList>>(*answer);
      } catch (const std::exception&) {
        chats.clear();
      }
    }
    self->emptyChatList = chats.empty();
    self->arrChatList = std::move(chats);
  });
}

}  // namespace yumbora
