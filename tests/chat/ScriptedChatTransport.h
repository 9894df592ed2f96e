#pragma once

// A transport whose answers the test gives, in any order: each request waits until the test answers it, and
// its answer then reaches the chat on the main queue, as the service's would.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatEngine.h"
#include "chat/ChatTransport.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora::testing {

class ScriptedChatTransport : public ChatTransport {
public:
  struct Sent {
    ChatRequest request;
    ChatAnswerHandler done;
    bool answered = false;
  };

  void send(ChatRequest request, ChatAnswerHandler done) override {
    sent.push_back({std::move(request), std::move(done), false});
  }

  // Answers request `index` (nothing: it failed).
  void answer(std::size_t index, std::optional<platform::foundation::Json> answer) {
    auto& request = sent.at(index);
    ASSERT_FALSE(request.answered) << "request " << index << " is answered once";
    request.answered = true;
    platform::foundation::RunLoop::main().post(
        [done = request.done, answer = std::move(answer)]() mutable { done(std::move(answer)); });
    platform::foundation::RunLoop::main().runUntilIdle();
  }
  // The latest request not yet answered (to `endpoint` and by `method`, where given).
  std::optional<std::size_t> open(const std::string& endpoint = "", const std::string& method = "") const {
    for (std::size_t i = sent.size(); i-- > 0;)
      if (!sent[i].answered && (endpoint.empty() || sent[i].request.endpoint == endpoint) &&
          (method.empty() || sent[i].request.method == method))
        return i;
    return std::nullopt;
  }
  std::size_t count(const std::string& method) const {
    std::size_t n = 0;
    for (const auto& s : sent) n += s.request.method == method;
    return n;
  }
  std::size_t countTo(const std::string& endpoint) const {
    std::size_t n = 0;
    for (const auto& s : sent) n += s.request.endpoint == endpoint;
    return n;
  }

  std::vector<Sent> sent;
};

// A message as the service keeps and answers it.
inline platform::foundation::Json storedChatMessage(std::int64_t id, const std::string& text, int admin = 1,
                                                    int attach = 0, const std::string& url = "") {
  return platform::foundation::Json{{"id", id},
                                    {"message", text},
                                    {"admin", admin},
                                    {"created", "2026-12-17T10:00:00.000000Z"},
                                    {"is_attach", attach},
                                    {"image_url", url}};
}

// The service's answers `first` to `last` in a fetch, each reading `opening` and its id, then `rest`.
inline platform::foundation::Json storedChatMessages(std::int64_t first, std::int64_t last, const std::string& opening,
                                                     const std::string& rest) {
  auto answer = platform::foundation::Json::array();
  for (auto id = first; id <= last; ++id) answer.push_back(storedChatMessage(id, opening + std::to_string(id) + rest));
  return answer;
}

// The rows' texts, a failed row marked.
inline std::vector<std::string> rowTexts(const std::vector<MessageRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row->strMessage + (row->isFailed ? " (failed)" : ""));
  return out;
}

}  // namespace yumbora::testing
