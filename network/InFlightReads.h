#pragma once

// Identical reads in flight at the same moment go to the service once. A read is a GET, or a POST to an address
// that only looks things up (the nearby restaurants): two screens that ask the same at once (each model of the
// home screens asks for the basket as it is made) then share one answer. Identical means the same method,
// address, header fields (the session's tokens among them), body and limits. Every asker's completion runs
// exactly once, on the session's callback queue, with its own copy of the one outcome (the body and response,
// or the error); once that is handed out, the next identical read is sent anew. Long polls are never shared.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/URLSession.h"

namespace yumbora {

class InFlightReads {
public:
  // The reads of the process-wide URL session.
  static InFlightReads& shared();
  explicit InFlightReads(platform::net::URLSession& session) : session_(session) {}
  InFlightReads(const InFlightReads&) = delete;
  InFlightReads& operator=(const InFlightReads&) = delete;

  // Sends `request`, or joins an identical read in flight; anything but a read is sent on its own.
  void send(platform::net::URLRequest request, platform::net::DataTaskCompletion completion);

  static bool isRead(const platform::net::URLRequest& request);

private:
  void answered(const std::string& key, std::optional<platform::net::Bytes> body,
                std::optional<platform::net::HTTPURLResponse> response, std::optional<platform::net::URLError> error);

  platform::net::URLSession& session_;
  std::mutex mutex_;
  // The askers of each read in flight, first asker first.
  std::unordered_map<std::string, std::vector<platform::net::DataTaskCompletion>> waiting_;
};

}  // namespace yumbora
