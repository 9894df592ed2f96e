#pragma once

#include "platform/net/URLRequest.h"

namespace platform::net {

struct URLSessionConfiguration {
  // The idle time-out of every task: how long the session waits for the next
  // bytes (or for a connection) before failing with timedOut. A request's own
  // shorter time-out wins. Whole seconds: curl samples the rate once a second.
  TimeInterval timeoutIntervalForRequest = URLRequest::defaultTimeoutInterval;
  // Label of the session's serial callback queue.
  std::string delegateQueueLabel = "URLSession.delegateQueue";
};

}  // namespace platform::net
