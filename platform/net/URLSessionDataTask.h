#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "platform/foundation/OnceFunction.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"

namespace platform::net {

class SessionEngine;

// Called exactly once per resumed task, on the session's callback queue: the
// body and the response when an answer arrived, the error when it did not.
using DataTaskCompletion = platform::foundation::OnceFunction<void(
    std::optional<Bytes> body, std::optional<HTTPURLResponse> response, std::optional<URLError> error)>;

// One request on a session. Nothing is sent until resume().
class URLSessionDataTask {
public:
  URLSessionDataTask(std::shared_ptr<SessionEngine> engine, URLRequest request, DataTaskCompletion completion);
  URLSessionDataTask(const URLSessionDataTask&) = delete;
  URLSessionDataTask& operator=(const URLSessionDataTask&) = delete;

  // Starts the request; later calls do nothing.
  void resume();
  const URLRequest& originalRequest() const { return request_; }

private:
  std::shared_ptr<SessionEngine> engine_;
  URLRequest request_;
  DataTaskCompletion completion_;
  std::atomic<bool> resumed_{false};
};

}  // namespace platform::net
