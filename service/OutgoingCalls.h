#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace standin {

// Requests this service makes of another service without waiting for their answers (a push to send, an
// event to tell): sent in order on a thread of their own, each tried a few times while the other service
// cannot be reached, then dropped. The queue is bounded: when it is full the oldest call goes.
class OutgoingCalls {
public:
  struct Call {
    std::string root;  // "http://127.0.0.1:PORT"
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;
  };

  static constexpr std::size_t kMostQueued = 1000;
  static constexpr int kTries = 3;

  OutgoingCalls();
  ~OutgoingCalls();
  OutgoingCalls(const OutgoingCalls&) = delete;
  OutgoingCalls& operator=(const OutgoingCalls&) = delete;

  void post(Call call);
  // Sends one call now and waits for its answer: true when the other service took it (a 2xx answer).
  static bool sendNow(const Call& call);

private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Call> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace standin
