#pragma once

#include <memory>
#include <string>

#include "platform/net/URLSession.h"

namespace platform::services {

// The app store's lookup of an app by its bundle identifier: GET {root}/lookup?bundleId=ID, 60-second
// time-out, never answered from a cache (this request alone bypasses it; the session's cache is left as
// it is), no extra header fields. The answer is JSON: {"resultCount", "results": [{"version", ...}]}.
class StoreLookup {
public:
  static constexpr platform::net::TimeInterval kTimeout = 60;

  // The lookup service's address: the stand-in service's root unless set (an empty text: follow it again).
  static std::string root();
  static void setRoot(std::string root);

  static platform::net::URLRequest request(const std::string& bundleId);
  // Sends the request as a data task of `session` (the shared one by default) and resumes it.
  static std::shared_ptr<platform::net::URLSessionDataTask> lookup(
      const std::string& bundleId, platform::net::DataTaskCompletion completion,
      platform::net::URLSession& session = platform::net::URLSession::shared());
};

}  // namespace platform::services
