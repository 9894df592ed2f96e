#pragma once

// Identical reads asked at the same moment go to the service once. A read is a GET, or a POST to an address
// that only looks things up (the nearby restaurants): two screens that ask the same at once (each model of the
// home screens asks for the basket as it is made) then share one answer. Identical means the same method,
// address, header fields (the session's tokens among them), body and limits. The same moment is while the read
// is in flight, and after it was answered until the main queue next turns: the loopback answers faster than
// the home screens are built one after the other, so a later screen's read would otherwise go out again. Every
// asker's completion runs exactly once, on the session's callback queue, with its own copy of the one outcome
// (the body and response, or the error); a read asked once the main queue turned after the answer (the answer
// it waits for may be on its way to the main queue), or after anything but a read was sent, goes out anew.
// Long polls are never shared.

#include <cstddef>
#include <cstdint>
#include <memory>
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
  struct Outcome {
    std::optional<platform::net::Bytes> body;
    std::optional<platform::net::HTTPURLResponse> response;
    std::optional<platform::net::URLError> error;
  };
  void forgetAnswered(const std::string& key, std::uint64_t answer);

  // The askers of each read in flight, first asker first.
  std::unordered_map<std::string, std::vector<platform::net::DataTaskCompletion>> waiting_;
  // Each read answered since the main queue last turned, with its outcome; the number tells answers apart.
  struct Answered {
    std::uint64_t number = 0;
    std::shared_ptr<const Outcome> outcome;
  };
  std::unordered_map<std::string, Answered> answered_;
  std::uint64_t answers_ = 0;
};

}  // namespace yumbora
