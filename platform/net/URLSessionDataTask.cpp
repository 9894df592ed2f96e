#include "platform/net/URLSessionDataTask.h"

#include <atomic>

#include "platform/net/SessionEngine.h"
#include "platform/net/URLSession.h"

namespace platform::net {

namespace {

std::atomic<std::size_t> requestsResumed{0};

// Counts a request from its resume until its completion has run (or was dropped unrun).
struct RequestUnderWay {
  RequestUnderWay() { ++requestsResumed; }
  ~RequestUnderWay() { --requestsResumed; }
  RequestUnderWay(const RequestUnderWay&) = delete;
  RequestUnderWay& operator=(const RequestUnderWay&) = delete;
};

}  // namespace

std::size_t URLSession::requestsUnderWay() { return requestsResumed.load(); }

URLSessionDataTask::URLSessionDataTask(std::shared_ptr<SessionEngine> engine, URLRequest request,
                                       DataTaskCompletion completion)
    : engine_(std::move(engine)), request_(std::move(request)), completion_(std::move(completion)) {}

void URLSessionDataTask::resume() {
  if (resumed_.exchange(true)) return;
  if (request_.waitsForEvents()) {
    engine_->submit(request_, std::move(completion_));
    return;
  }
  engine_->submit(request_, [completion = std::move(completion_), underWay = std::make_unique<RequestUnderWay>()](
                                std::optional<Bytes> body, std::optional<HTTPURLResponse> response,
                                std::optional<URLError> error) mutable {
    completion(std::move(body), std::move(response), std::move(error));
    // What the completion handed on (a post to the main queue) is queued by now.
    underWay.reset();
  });
}

}  // namespace platform::net
