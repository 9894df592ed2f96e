#pragma once

#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLSessionConfiguration.h"
#include "platform/net/URLSessionDataTask.h"

namespace platform::net {

// Sends requests over libcurl on a thread of its own; requests overlap freely
// and complete in any order. TLS peers are always verified, plain http goes
// only to loopback hosts, and curl adds no header of its own beyond Host and
// Content-Length.
//
// Threading: dataTask() and resume() may be called from any thread; transfers
// run on the session's curl thread and every completion runs on the session's
// one serial delegate queue, never on the caller's thread and never on the main
// queue (hop there yourself). Ownership: the session owns a resumed task's
// completion until it has run, exactly once, and then releases it with what it
// captured; a completion that may outlive its screen holds a weak reference.
// Destroying the session completes what is still running with `cancelled`.
class URLSession {
public:
  // The process-wide session with the default configuration; never released.
  static URLSession& shared();

  explicit URLSession(URLSessionConfiguration configuration = {});
  // Tasks still running complete with `cancelled`.
  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  std::shared_ptr<URLSessionDataTask> dataTask(URLRequest request, DataTaskCompletion completion);

  const URLSessionConfiguration& configuration() const { return configuration_; }
  // The one serial queue on which every completion of this session runs.
  platform::foundation::DispatchQueue& delegateQueue();

  // Requests resumed on any session whose completion has not yet run, long polls left out.
  static std::size_t requestsUnderWay();

private:
  URLSessionConfiguration configuration_;
  std::shared_ptr<SessionEngine> engine_;
};

}  // namespace platform::net
