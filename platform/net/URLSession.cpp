/*
 * Ties a session to the engine it shares with its tasks.
 */
#include "platform/net/URLSession.h"

#include "platform/net/SessionEngine.h"

namespace platform::net {

URLSession& URLSession::shared() {
  static URLSession* session = new URLSession();
  return *session;
}

URLSession::URLSession(URLSessionConfiguration configuration)
    : configuration_(std::move(configuration)), engine_(std::make_shared<SessionEngine>(configuration_)) {}

// Tasks hold the engine too, so releasing it here might not end it. The explicit shutdown() does,
// and a task resumed afterwards completes with cancelled.
URLSession::~URLSession() { engine_->shutdown(); }

std::shared_ptr<URLSessionDataTask> URLSession::dataTask(URLRequest request, DataTaskCompletion completion) {
  return std::make_shared<URLSessionDataTask>(engine_, std::move(request), std::move(completion));
}

platform::foundation::DispatchQueue& URLSession::delegateQueue() { return engine_->delegateQueue(); }

}  // namespace platform::net
