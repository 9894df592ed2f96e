#pragma once

// A transport whose answers the test gives, in any order: each request waits until the test answers it, and
// its answer then reaches the chat on the main queue, as the service's would.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "app/ChatTransport.h"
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
  // The latest request not yet answered.
  std::optional<std::size_t> open() const {
    for (std::size_t i = sent.size(); i-- > 0;)
      if (!sent[i].answered) return i;
    return std::nullopt;
  }
  std::size_t count(const std::string& method) const {
    std::size_t n = 0;
    for (const auto& s : sent) n += s.request.method == method;
    return n;
  }

  std::vector<Sent> sent;
};

}  // namespace yumbora::testing
