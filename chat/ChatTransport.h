#pragma once

// How a chat reaches the service: one request, one answer, on the main queue, exactly once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

class ChatTransport {
public:
  virtual ~ChatTransport() = default;
  virtual void send(ChatRequest request, ChatAnswerHandler done) = 0;
};

// The service API through APIManager's upload routine.
class ServiceChatTransport : public ChatTransport {
public:
  void send(ChatRequest request, ChatAnswerHandler done) override;
};

}  // namespace yumbora
