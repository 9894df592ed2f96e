#pragma once

#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/URLSessionConfiguration.h"

namespace platform::net {

// The thread that drives one session's transfers on a curl multi handle and
// hands each result to the session's callback queue.
class SessionEngine {
public:
  explicit SessionEngine(const URLSessionConfiguration& configuration);
  ~SessionEngine();
  SessionEngine(const SessionEngine&) = delete;
  SessionEngine& operator=(const SessionEngine&) = delete;

  void submit(URLRequest request, DataTaskCompletion completion);
  // Ends the thread; transfers still running complete with `cancelled`, and
  // later submissions too.
  void shutdown();
  platform::foundation::DispatchQueue& delegateQueue() { return *delegateQueue_; }

private:
  void run();
  void startTransfer(std::unique_ptr<CurlTransfer> transfer);
  void finishTransfer(CURL* handle, CURLcode result);
  void complete(DataTaskCompletion completion, std::optional<Bytes> body, std::optional<HTTPURLResponse> response,
                std::optional<URLError> error);
  TransferLimits limitsFor(const URLRequest& request) const;

  TimeInterval sessionTimeout_;
  TimeInterval resourceTimeout_;
  std::size_t maximumBodyBytes_;
  std::unique_ptr<platform::foundation::DispatchQueue> delegateQueue_;
  CURLM* multi_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<CurlTransfer>> incoming_;
  bool stopping_ = false;
  std::map<CURL*, std::unique_ptr<CurlTransfer>> active_;
  std::thread thread_;
};

}  // namespace platform::net
