#pragma once

// How a chat reaches the service: one request, one answer, on the main queue, exactly once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chat/MessagesCellData.h"
#include "models/ChatRecords.h"
#include "platform/foundation/Json.h"

namespace yumbora {

struct ChatUpload {
  std::string fileName;  // its extension names its type
  std::vector<std::uint8_t> bytes;
};

struct ChatRequest {
  std::string method;    // "GET" or "POST"
  std::string endpoint;  // under the service API base: "order-help/", "chat/", ...
  platform::foundation::Json parameters = platform::foundation::Json::object();
  std::optional<ChatUpload> upload;  // sent under the field "attach"
};

// The parsed answer; nothing when the request failed (no connection, an error status, an ended session).
using ChatAnswerHandler = std::function<void(std::optional<platform::foundation::Json> answer)>;

// A stored message of a fetch's answer and the row that shows it.
struct FetchedMessage {
  ChatMessageModel message;
  MessageRow row;
};
// On the main queue: the messages of the answer; none for a failed request or an answer that is no list of them.
using ChatFetchHandler = std::function<void(std::vector<FetchedMessage> messages)>;

class ChatTransport {
public:
  virtual ~ChatTransport() = default;
  virtual void send(ChatRequest request, ChatAnswerHandler done) = 0;
  // A fetch of the conversation's messages: sent as any request, its answer read on the main queue.
  virtual void fetch(ChatRequest request, ChatFetchHandler done);
};

// The messages of a fetch's answer with their rows (the rows of one answer share their date formatters). Any
// thread may read one answer.
std::vector<FetchedMessage> readFetchedMessages(const platform::foundation::Json& answer);

// The service API through APIManager's upload routine; a fetch's long answer is read into messages and rows off
// the main queue.
class ServiceChatTransport : public ChatTransport {
public:
  void send(ChatRequest request, ChatAnswerHandler done) override;
  void fetch(ChatRequest request, ChatFetchHandler done) override;
};

}  // namespace yumbora
