#pragma once

// The diner's chats: with a restaurant about an order ("order-help/") and with support ("chat/").

#include "service/ChatUploads.h"
#include "service/Router.h"
#include "service/ServiceContext.h"

namespace standin {

// The longest message text, in bytes.
inline constexpr std::size_t kMaxChatMessageBytes = 2000;
// The most messages one answer of a conversation holds; the rest come with the next "last_id".
inline constexpr std::size_t kMessagesPerAnswer = 200;
// The most an answer asked for unpaged ("nopaginate" 1, as the app asks) holds: the whole of a long-time
// diner's chat so far, within a bound on what one read costs.
inline constexpr std::size_t kMessagesPerWholeAnswer = 5000;
// The most bytes of JSON such an answer holds: messages past them come with the next "last_id", as the app
// asks for them. A text of control characters costs six bytes a character here, so the bound is on what is
// written, not on what was sent.
inline constexpr std::size_t kWholeAnswerBytes = 1 << 20;

// In test mode also "/test-mode/chat/reply": a restaurant ("restaurant_id") or support (none) answers the
// customer ("customer_id") with "message", and the customer's device is sent the chat push.
void registerChatEndpoints(Router& router, ServiceContext& context, ChatUploads& uploads);

// The message record kinds, kept under the customer.
inline constexpr const char* kOrderHelpMessageKind = "order_help_message";
inline constexpr const char* kSupportMessageKind = "support_message";

}  // namespace standin
