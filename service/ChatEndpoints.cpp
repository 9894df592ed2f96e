#include "service/ChatEndpoints.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "service/AccountDataEndpoints.h"
#include "service/Endpoints.h"
#include "service/OrderLookups.h"
#include "service/ReadsAtOnce.h"
#include "service/RecordIndexes.h"
#include "service/SystemNotifications.h"

namespace standin {

namespace {

const char* const kChatMissing = "We could not find that chat.";

// "2026-12-17T17:40:00.000000Z": the stamp carries its zone.
std::string chatStamp(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000000Z", &parts);
  return text;
}

std::optional<std::int64_t> idParam(const Call& call, const char* name) {
  const auto* text = call.param(name);
  return text ? parseId(*text) : std::nullopt;
}

std::int64_t intOf(const Json& record, const char* key) { return record.value(key, std::int64_t{0}); }

// Whether the chat is asked for unpaged: the chat so far rather than a page.
bool asksWholeChat(const Call& call) {
  const auto* unpaged = call.param("nopaginate");
  return unpaged && *unpaged == "1";
}

// How many of one diner's unpaged reads run at once.
constexpr int kWholeReadsPerDiner = 2;

// The members of a restaurant's chat the reads name, as the data's indexes hold them.
std::string restaurantOfMessage() { return record_indexes::member("$.restaurant_id"); }
const std::string kRestaurantMessages = std::string("kind = '") + kOrderHelpMessageKind + "' AND parent = ?";

// A message as the app reads it.
Json answeredMessage(const Json& record, const std::string& baseUrl) {
  auto attachment = record.value("attachment", std::string());
  return Json{{"id", intOf(record, "id")},
              {"message", record.value("message", std::string())},
              {"admin", intOf(record, "admin")},
              {"created", record.value("created", std::string())},
              {"is_attach", intOf(record, "is_attach")},
              {"image_url", attachment.empty() ? std::string() : ChatUploads::address(baseUrl, attachment)},
              {"order_id", intOf(record, "order_id")}};
}

Json chatPush(const char* type, const std::string& title, const std::string& body, std::int64_t orderId,
              std::int64_t restaurantId) {
  Json data{{"order_id", std::to_string(orderId)}, {"type", type}};
  if (restaurantId != 0) data["restaurant_id"] = std::to_string(restaurantId);
  return Json{{"aps", {{"alert", {{"title", title}, {"body", body}}}, {"sound", "default"}}}, {"data", data.dump()}};
}

class ChatService {
public:
  ChatService(ServiceContext& context, ChatUploads& uploads)
      : context_(context), uploads_(uploads), wholeReads_(kWholeReadsPerDiner) {}

  // GET order-help/: one restaurant's messages after "last_id", a page at a time unless asked unpaged, or
  // ("restaurant_group" 1) the thread list. The restaurant's unread messages are marked read after the answer is
  // built.
  Answer orderHelpMessages(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    const auto* group = call.param("restaurant_group");
    if (group && *group == "1") return threadList(call);
    auto restaurantId = idParam(call, "restaurant_id");
    if (!restaurantId || !mayWriteTo(*call.caller, *restaurantId)) return Answer::failure(404, kChatMissing);
    const auto customer = *call.caller;
    auto answer = conversation(call, [&](std::int64_t after, std::size_t limit) {
      return context_.store.selectRecords("SELECT body FROM records WHERE " + kRestaurantMessages + " AND " +
                                              restaurantOfMessage() + " = ? AND id > ? ORDER BY id LIMIT ?",
                                          {customer, *restaurantId, after, static_cast<std::int64_t>(limit)});
    });
    if (!answer) return Answer::tooMany("Your chat is still loading. Please try again in a moment.", 1);
    // The messages the diner has now seen: this answer's and those before it.
    const auto seenUpTo = answer->empty() ? idParam(call, "last_id").value_or(0) : intOf(answer->back(), "id");
    std::vector<std::int64_t> unread;
    for (const auto& record : context_.store.selectRecords(
             "SELECT body FROM records WHERE " + kRestaurantMessages + " AND " + restaurantOfMessage() + " = ? AND " +
                 record_indexes::messageUnread() + " = 1 AND id <= ? ORDER BY id LIMIT ?",
             {customer, *restaurantId, seenUpTo, static_cast<std::int64_t>(kMessagesPerAnswer)}))
      unread.push_back(intOf(record, "id"));
    if (!unread.empty())
      call.changeAfterRead = [this, customer, unread = std::move(unread)] {
        for (auto id : unread)
          if (auto record = context_.store.record(kOrderHelpMessageKind, id);
              record && intOf(*record, "customer_id") == customer) {
            (*record)["read"] = 1;
            context_.store.putRecord(kOrderHelpMessageKind, id, customer, *record);
          }
      };
    return Answer::ok(std::move(*answer));
  }

  // POST order-help/: one message of the diner to a restaurant about one of the diner's orders.
  Answer postOrderHelp(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto restaurantId = idParam(call, "restaurant_id");
    if (!restaurantId || !mayWriteTo(*call.caller, *restaurantId)) return Answer::failure(404, kChatMissing);
    std::int64_t orderId = 0;
    if (const auto* orderText = call.param("order_id"); orderText && !orderText->empty() && *orderText != "0") {
      auto order = callersOrder(*call.caller, *orderText);
      if (!order || intOf(*order, "restaurant_id") != *restaurantId) return Answer::failure(404, kChatMissing);
      orderId = intOf(*order, "id");
    } else {
      orderId = latestOrderWith(*call.caller, *restaurantId);
    }
    Json record{{"restaurant_id", *restaurantId}, {"order_id", orderId}};
    if (auto refusal = fillMessage(call, record)) return *refusal;
    return Answer::ok(store(kOrderHelpMessageKind, *call.caller, std::move(record), call.baseUrl));
  }

  // GET chat/: the support conversation after "last_id", a page at a time unless unpaged.
  Answer supportMessages(Call& call) {
    if (auto refusal = refuseForeignUser(call)) return *refusal;
    auto answer = conversation(call, [&](std::int64_t after, std::size_t limit) {
      return context_.store.pageOf(kSupportMessageKind, *call.caller, {}, after, limit);
    });
    if (!answer) return Answer::tooMany("Your chat is still loading. Please try again in a moment.", 1);
    return Answer::ok(std::move(*answer));
  }

  // POST chat/: one message of the diner to support, about one of the diner's orders when "order_id" names one.
  Answer postSupport(Call& call) {
    if (auto refusal = refuseForeignUser(call)) return *refusal;
    std::int64_t orderId = 0;
    if (const auto* orderText = call.param("order_id"); orderText && !orderText->empty() && *orderText != "0") {
      auto order = callersOrder(*call.caller, *orderText);
      if (!order) return Answer::failure(404, "We could not find that order.");
      orderId = intOf(*order, "id");
    }
    Json record{{"order_id", orderId}};
    if (auto refusal = fillMessage(call, record)) return *refusal;
    return Answer::ok(store(kSupportMessageKind, *call.caller, std::move(record), call.baseUrl));
  }

  Answer generalQuestion(Call& call) {
    const auto* id = call.param("id");
    if (id && !id->empty() && *id != "0" && (!parseId(*id) || *parseId(*id) != *call.caller))
      return Answer::failure(403, "This account is not yours.");
    return questionBoard("chat_general_question");
  }

  Answer orderQuestions(Call&) { return questionBoard("chat_order_question"); }

  // A restaurant's or support's answer, with its push unless "push" is "0" (test mode). "attach" "image" or
  // "voice" answers with the seed's picture or voice note.
  Answer reply(Call& call) {
    auto customerId = idParam(call, "customer_id");
    const auto* message = call.param("message");
    if (!customerId || !message || message->empty())
      return Answer::failure(400, "A reply needs a \"customer_id\" and a \"message\".");
    auto customer = context_.store.customer(*customerId);
    if (!customer) return Answer::failure(404, "No such account.");
    auto restaurantId = idParam(call, "restaurant_id").value_or(0);
    const bool support = restaurantId == 0;
    Json record{{"message", *message}, {"admin", 1}, {"is_attach", 0}, {"attachment", ""}, {"read", 0}};
    if (const auto* attach = call.param("attach")) {
      if (*attach == "image") {
        record["is_attach"] = 1;
        record["attachment"] = "seed-dish-photo.png";
      } else if (*attach == "voice") {
        record["is_attach"] = 2;
        record["attachment"] = "seed-voice-note.m4a";
      } else if (!attach->empty()) {
        return Answer::failure(400, "\"attach\" is \"image\" or \"voice\".");
      }
    }
    const auto* push = call.param("push");
    const bool sendsPush = !push || *push != "0";
    std::int64_t orderId = 0;
    if (support) {
      orderId = idParam(call, "order_id").value_or(0);
    } else {
      orderId = latestOrderWith(*customerId, restaurantId);
      record["restaurant_id"] = restaurantId;
    }
    record["order_id"] = orderId;
    auto stored = store(support ? kSupportMessageKind : kOrderHelpMessageKind, *customerId, record, call.baseUrl);
    auto restaurant = support ? std::nullopt : context_.store.record("restaurant", restaurantId);
    auto title = support
                     ? std::string("Yumbora support")
                     : (restaurant ? restaurant->value("restaurant_name", std::string()) : std::string("Restaurant"));
    noteConversationMessage(context_, *customerId, restaurantId, support ? std::string() : title, orderId, support);
    auto token = customer->record.value("device_id", std::string());
    bool pushed = false;
    if (sendsPush && !token.empty()) {
      pushed = context_.pushes
                   .send(token,
                         chatPush(support ? "quillmerechat" : "restaurantchat", title, *message, orderId, restaurantId))
                   .has_value();
    }
    stored["pushed"] = pushed;
    return Answer::ok(std::move(stored));
  }

private:
  // The messages after "last_id", oldest first, as one answer holds them: a page, or (asked unpaged) the chat so
  // far, each within a bound on its messages and on the bytes of their JSON; the rest come with the next
  // "last_id", as the app asks. `page` reads the conversation's next messages after an id. Nothing while the
  // diner's unpaged reads all run.
  template <typename Page>
  std::optional<Json> conversation(const Call& call, Page page) {
    const bool whole = asksWholeChat(call);
    const auto turn = whole ? wholeReads_.take(*call.caller) : std::nullopt;
    if (whole && !turn) return std::nullopt;
    const std::size_t most = whole ? kMessagesPerWholeAnswer : kMessagesPerAnswer;
    auto after = idParam(call, "last_id").value_or(0);
    Json answer = Json::array();
    std::size_t bytes = 2;  // the brackets
    while (answer.size() < most) {
      const auto wanted = std::min(kMessagesPerAnswer, most - answer.size());
      const auto records = page(after, wanted);
      for (const auto& record : records) {
        auto message = answeredMessage(record, call.baseUrl);
        // With its comma; what the text costs in JSON, not what was sent.
        const auto size = message.dump(-1, ' ', false, Json::error_handler_t::replace).size() + 1;
        if (!answer.empty() && bytes + size > kWholeAnswerBytes) return answer;
        bytes += size;
        after = intOf(record, "id");
        answer.push_back(std::move(message));
      }
      if (records.size() < wanted) break;
    }
    return answer;
  }

  // "user_id" of the support chat names the caller, or nobody.
  std::optional<Answer> refuseForeignUser(const Call& call) {
    const auto* named = call.param("user_id");
    if (!named || named->empty() || *named == "0") return std::nullopt;
    auto id = parseId(*named);
    if (!id || *id != *call.caller) return Answer::failure(403, "This account is not yours.");
    return std::nullopt;
  }

  std::optional<Json> callersOrder(std::int64_t customer, const std::string& idText) {
    auto id = parseId(idText);
    auto order = id ? context_.store.record("order", *id) : std::nullopt;
    if (!order || intOf(*order, "customer_id") != customer) return std::nullopt;
    return order;
  }

  std::int64_t latestOrderWith(std::int64_t customer, std::int64_t restaurantId) {
    auto latest = order_lookups::newest(context_.store, customer, {.restaurant = restaurantId}, 0, 1);
    return latest.empty() ? 0 : intOf(latest.front(), "id");
  }

  // A diner writes to a restaurant they ordered from or already talk with.
  bool mayWriteTo(std::int64_t customer, std::int64_t restaurantId) {
    if (latestOrderWith(customer, restaurantId) != 0) return true;
    return context_.store
        .selectNumber(
            "SELECT 1 FROM records WHERE " + kRestaurantMessages + " AND " + restaurantOfMessage() + " = ? LIMIT 1",
            {customer, restaurantId})
        .has_value();
  }

  // The text and the attachment of a diner's message; the author is the diner whatever "admin" says.
  std::optional<Answer> fillMessage(Call& call, Json& record) {
    const auto* message = call.param("message");
    std::string text = message ? *message : std::string();
    if (text.size() > kMaxChatMessageBytes) return Answer::failure(422, "The message is too long.");
    const auto* kindText = call.param("is_attach");
    std::int64_t kind = 0;
    if (kindText && !kindText->empty()) {
      auto parsed = parseId(*kindText);
      if (!parsed || *parsed > 2) return Answer::failure(422, "The attachment kind is not known.");
      kind = *parsed;
    }
    const auto attached = call.files.find("attach");
    const UploadedFile* file = attached == call.files.end() ? nullptr : &attached->second;
    std::string attachment;
    if (kind == 0) {
      if (file) return Answer::failure(422, "The attachment kind does not match the file.");
      if (text.empty()) return Answer::failure(422, "The message is empty.");
    } else {
      if (!file || file->content.empty()) return Answer::failure(422, "The attachment is missing.");
      if (file->content.size() > kMaxChatAttachmentBytes) return Answer::failure(422, "The attachment is too large.");
      // The file's check (FFmpeg's, for a sound) and its durable write touch no stored data: they run with the
      // data lock released, so no other diner waits on them.
      const auto expected = kind == 1 ? ChatAttachmentKind::Image : ChatAttachmentKind::Audio;
      bool matches = false;
      call.outsideDataLock([&] {
        auto type = chatFileType(file->content);
        matches = type && type->kind == expected;
        if (matches) attachment = uploads_.keep(file->content, *type);
      });
      if (!matches) return Answer::failure(422, "The attachment kind does not match the file.");
    }
    record["message"] = text;
    record["admin"] = 0;
    record["is_attach"] = kind;
    record["attachment"] = attachment;
    record["read"] = 1;
    return std::nullopt;
  }

  Json store(const char* kind, std::int64_t customer, Json record, const std::string& baseUrl) {
    auto id = account_data::nextRecordId(context_.store, kind);
    record["id"] = id;
    record["customer_id"] = customer;
    record["created"] = chatStamp(context_.clock());
    context_.store.putRecord(kind, id, customer, record);
    return answeredMessage(record, baseUrl);
  }

  // One row for each restaurant the diner talks with: its latest message and how many of the restaurant's are
  // unread. Each restaurant is found by a step through the data's index, not by reading the messages.
  Answer threadList(const Call& call) {
    const auto customer = *call.caller;
    std::vector<Json> rows;
    for (auto restaurantId = std::numeric_limits<std::int64_t>::min();;) {
      auto next = context_.store.selectNumber("SELECT " + restaurantOfMessage() + " FROM records WHERE " +
                                                  kRestaurantMessages + " AND " + restaurantOfMessage() +
                                                  " > ? ORDER BY " + restaurantOfMessage() + " LIMIT 1",
                                              {customer, restaurantId});
      if (!next || *next <= restaurantId) break;
      restaurantId = *next;
      auto restaurant = context_.store.record("restaurant", restaurantId);
      if (!restaurant) continue;
      const std::string thread = " AND " + restaurantOfMessage() + " = ?";
      auto latest = context_.store.selectRecords(
          "SELECT body FROM records WHERE " + kRestaurantMessages + thread + " ORDER BY id DESC LIMIT 1",
          {customer, restaurantId});
      if (latest.empty()) continue;
      const auto unread = context_.store.selectNumber("SELECT COUNT(*) FROM records WHERE " + kRestaurantMessages +
                                                          thread + " AND " + record_indexes::messageUnread() + " = 1",
                                                      {customer, restaurantId});
      const auto& record = latest.front();
      restaurant->erase("restaurant_timing");
      rows.push_back(Json{{"id", intOf(record, "id")},
                          {"restaurant_id", std::to_string(restaurantId)},
                          {"order_id", intOf(record, "order_id")},
                          {"created", record.value("created", std::string())},
                          {"unread_count_restaurant", unread.value_or(0)},
                          {"restaurant", std::move(*restaurant)}});
    }
    account_data::sortNewestFirst(rows, "created");
    Json answer = Json::array();
    for (auto& row : rows) answer.push_back(std::move(row));
    return Answer::ok(std::move(answer));
  }

  Answer questionBoard(const char* key) {
    auto board = context_.store.setting(key);
    return Answer::ok(board && board->is_array() ? *board : Json::array());
  }

  ServiceContext& context_;
  ChatUploads& uploads_;
  ReadsAtOnce wholeReads_;
};

}  // namespace

void registerChatEndpoints(Router& router, ServiceContext& context, ChatUploads& uploads) {
  auto chats = std::make_shared<ChatService>(context, uploads);
  auto bind = [chats](Answer (ChatService::*member)(Call&)) {
    return [chats, member](Call& call) { return ((*chats).*member)(call); };
  };
  router.add("GET", api("order-help"), Access::Customer, bind(&ChatService::orderHelpMessages));
  router.add("POST", api("order-help"), Access::Customer, bind(&ChatService::postOrderHelp), std::nullopt,
             kUploadBodyBytes);
  router.add("GET", api("chat/chat-order-question"), Access::Customer, bind(&ChatService::orderQuestions));
  router.add("POST", api("chat/chat-general-question"), Access::Customer, bind(&ChatService::generalQuestion),
             Effect::Reads);
  router.add("GET", api("chat"), Access::Customer, bind(&ChatService::supportMessages));
  router.add("POST", api("chat"), Access::Customer, bind(&ChatService::postSupport), std::nullopt, kUploadBodyBytes);
  if (context.testMode) router.add("POST", "/test-mode/chat/reply", Access::Anyone, bind(&ChatService::reply));
  // Faster than anyone types, for a minute; a long conversation's worth in a day.
  const WriteLimit messages{.perDiner = {{20, 60}, {500, 24 * 60 * 60}}, .perClient = {{200, 60}}};
  router.limit("POST", api("order-help"), messages);
  router.limit("POST", api("chat"), messages);
}

}  // namespace standin
