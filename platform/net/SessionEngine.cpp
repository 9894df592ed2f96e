/*
 * Runs HTTP transfers on one worker thread around a curl multi handle. submit() checks the URL and
 * works out the limits on the caller's thread, then leaves the transfer in incoming_; the worker
 * takes it from there, keeps it in active_ while curl works on it, and finishes or redirects it.
 * Every outcome goes through complete(), which posts the completion to the delegate queue instead
 * of calling it. mutex_ guards incoming_ and stopping_ while the worker runs; active_ is the
 * worker's alone until shutdown() has joined it.
 */
#include "platform/net/SessionEngine.h"

#include <algorithm>

#include "platform/net/TransportPolicy.h"

namespace platform::net {

using platform::foundation::DispatchQueue;

namespace {
void initialiseCurlOnce() {
  // A function-local static is initialised once even when several threads build engines together.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}
}  // namespace

SessionEngine::SessionEngine(const URLSessionConfiguration& configuration)
    : sessionTimeout_(configuration.timeoutIntervalForRequest > 0 ? configuration.timeoutIntervalForRequest
                                                                  : URLRequest::defaultTimeoutInterval),
      resourceTimeout_(configuration.timeoutIntervalForResource > 0
                           ? configuration.timeoutIntervalForResource
                           : URLSessionConfiguration{}.timeoutIntervalForResource),
      maximumBodyBytes_(configuration.maximumBodyBytes > 0 ? configuration.maximumBodyBytes
                                                           : URLSessionConfiguration{}.maximumBodyBytes),
      delegateQueue_(std::make_unique<DispatchQueue>(configuration.delegateQueueLabel)) {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
  // Started last, because run() uses the multi handle at once.
  thread_ = std::thread([this] { run(); });
}

SessionEngine::~SessionEngine() {
  shutdown();
  curl_multi_cleanup(multi_);
  // Dropped from one of its own callbacks, the queue cannot end its own
  // thread; another thread waits for it to finish instead.
  if (delegateQueue_->isCurrent()) std::thread([queue = std::move(delegateQueue_)] {}).detach();
}

void SessionEngine::submit(URLRequest request, DataTaskCompletion completion) {
  if (auto violation = transportPolicyViolation(request.url())) {
    complete(std::move(completion), std::nullopt, std::nullopt, URLError(*violation, request.url()));
    return;
  }
  auto limits = limitsFor(request);
  auto transfer = std::make_unique<CurlTransfer>(std::move(request), std::move(completion), limits);
  {
    // The stop check and the push share one lock, so no transfer can slip into incoming_ after
    // shutdown() has set stopping_; a late one completes below as cancelled.
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      curl_multi_wakeup(multi_);
      return;
    }
  }
  complete(transfer->takeCompletion(), std::nullopt, std::nullopt,
           URLError(URLError::Code::cancelled, transfer->request().url()));
}

TransferLimits SessionEngine::limitsFor(const URLRequest& request) const {
  TimeInterval own = request.timeoutInterval();
  TransferLimits limits;
  // A request can shorten the idle limit but not lengthen it: with a session limit of 60, 10 gives
  // 10, while 90 and 0 both give 60. The body cap below differs: a non-zero request value replaces
  // the session's, even when it is larger.
  limits.idle = own > 0 ? std::min(own, sessionTimeout_) : sessionTimeout_;
  TimeInterval total = request.totalTimeoutInterval() > 0 ? std::min(request.totalTimeoutInterval(), resourceTimeout_)
                                                          : resourceTimeout_;
  limits.total = total;
  limits.maximumBodyBytes = request.maximumBodyBytes() > 0 ? request.maximumBodyBytes() : maximumBodyBytes_;
  return limits;
}

void SessionEngine::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    curl_multi_wakeup(multi_);
  }
  // After the join the worker no longer touches active_, and stopping_ keeps submit() from adding
  // to incoming_, so both can be emptied without the lock.
  thread_.join();
  auto cancelAll = [this](std::unique_ptr<CurlTransfer>& transfer) {
    complete(transfer->takeCompletion(), std::nullopt, std::nullopt,
             URLError(URLError::Code::cancelled, transfer->request().url()));
  };
  for (auto& [handle, transfer] : active_) {
    curl_multi_remove_handle(multi_, handle);
    cancelAll(transfer);
  }
  active_.clear();
  for (auto& transfer : incoming_) cancelAll(transfer);
  incoming_.clear();
}

void SessionEngine::run() {
  for (;;) {
    std::vector<std::unique_ptr<CurlTransfer>> arrived;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      arrived.swap(incoming_);
    }
    for (auto& transfer : arrived) startTransfer(std::move(transfer));

    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      // finishTransfer() removes the handle from the multi handle, which invalidates message, so
      // it gets the handle and result by value.
      if (message->msg == CURLMSG_DONE) finishTransfer(message->easy_handle, message->data.result);
    }
    // Waits at most 1000 ms. A wakeup sent before the poll begins still ends it at once, so a
    // transfer queued since the swap above is not left waiting.
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

void SessionEngine::startTransfer(std::unique_ptr<CurlTransfer> transfer) {
  if (!transfer->prepare() || curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
    complete(transfer->takeCompletion(), std::nullopt, std::nullopt,
             URLError(URLError::Code::unknown, transfer->request().url()));
    return;
  }
  CURL* handle = transfer->handle();
  active_.emplace(handle, std::move(transfer));
}

void SessionEngine::finishTransfer(CURL* handle, CURLcode result) {
  auto found = active_.find(handle);
  if (found == active_.end()) return;
  curl_multi_remove_handle(multi_, handle);
  std::unique_ptr<CurlTransfer> transfer = std::move(found->second);
  active_.erase(found);

  if (result != CURLE_OK) {
    // The cap is asked first, so a transfer stopped for its size reports dataLengthExceedsMaximum
    // and not whatever errorCode() makes of curl's result.
    auto code =
        transfer->exceededBodyCap() ? URLError::Code::dataLengthExceedsMaximum : CurlTransfer::errorCode(result);
    complete(transfer->takeCompletion(), std::nullopt, std::nullopt, URLError(code, transfer->request().url()));
    return;
  }
  if (auto next = transfer->redirectedRequest()) {
    if (!transfer->mayFollowAnotherRedirect()) {
      complete(transfer->takeCompletion(), std::nullopt, std::nullopt,
               URLError(URLError::Code::httpTooManyRedirects, transfer->request().url()));
      return;
    }
    // The same transfer and easy handle go round again, so the completion stays unspent until the
    // last hop. transfer is moved only on success; otherwise it still holds the completion for the
    // error below.
    if (transfer->follow(std::move(*next)) && curl_multi_add_handle(multi_, handle) == CURLM_OK) {
      active_.emplace(handle, std::move(transfer));
      return;
    }
    complete(transfer->takeCompletion(), std::nullopt, std::nullopt,
             URLError(URLError::Code::unknown, transfer->request().url()));
    return;
  }
  complete(transfer->takeCompletion(), transfer->takeBody(), transfer->response(), std::nullopt);
}

void SessionEngine::complete(DataTaskCompletion completion, std::optional<Bytes> body,
                             std::optional<HTTPURLResponse> response, std::optional<URLError> error) {
  if (!completion) return;
  delegateQueue_->async(
      [completion = std::move(completion), body = std::move(body), response = std::move(response),
       error = std::move(error)]() mutable { completion(std::move(body), std::move(response), std::move(error)); });
}

}  // namespace platform::net
