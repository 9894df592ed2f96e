#pragma once

#include "chat/MessagesCellData.h"
#include "models/OrderRecords.h"
#include "platform/foundation/Json.h"

namespace yumbora {

// What a board of the support chat reports: a question or an order chosen on it, or "Other previous order".
// `board` is the board's own row, which the choice takes away (none: the newest board of its kind).
class SupportChatDelegate {
public:
  virtual ~SupportChatDelegate() = default;
  virtual void didSelectQuestion(const platform::foundation::Json& question, const MessageRow& board) = 0;
  virtual void didSelectOrder(const OrderModel& order, const MessageRow& board) = 0;
  virtual void didSelectOtherOrder() = 0;
};

}  // namespace yumbora
