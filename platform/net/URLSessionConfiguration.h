#pragma once

#include "platform/net/URLRequest.h"

namespace platform::net {

struct URLSessionConfiguration {
  // The idle time-out of every task: how long the session waits for the next
  // bytes (or for a connection) before failing with timedOut. A request's own
  // shorter time-out wins. Whole seconds: curl samples the rate once a second.
  TimeInterval timeoutIntervalForRequest = URLRequest::defaultTimeoutInterval;
  // The whole exchange, however steadily bytes move: a transfer still going after it fails with timedOut.
  TimeInterval timeoutIntervalForResource = 300;
  // The most any answer's body may weigh unless the request says less (or more): the transfer stops as soon as
  // more arrives, with dataLengthExceedsMaximum.
  std::size_t maximumBodyBytes = 32u << 20;
  // Label of the session's serial callback queue.
  std::string delegateQueueLabel = "URLSession.delegateQueue";
};

}  // namespace platform::net
