#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLSession.h"

namespace nettest {

using namespace platform::net;

// What one task's completion received, and where it ran.
struct Outcome {
  std::optional<Bytes> body;
  std::optional<HTTPURLResponse> response;
  std::optional<URLError> error;
  platform::foundation::DispatchQueue* queue = nullptr;

  std::string text() const { return body ? std::string(body->begin(), body->end()) : std::string(); }
  int status() const { return response ? response->statusCode() : 0; }
};

// Collects completions from the session's queue; tests wait on it with a
// generous bound instead of sleeping.
class TaskRecorder {
public:
  // One recorder serves many tasks, so what it hands out may be copied; each task's copy runs once.
  using Completion = std::function<void(std::optional<Bytes> body, std::optional<HTTPURLResponse> response,
                                        std::optional<URLError> error)>;
  Completion completion() {
    return [this](std::optional<Bytes> body, std::optional<HTTPURLResponse> response, std::optional<URLError> error) {
      std::lock_guard lock(mutex_);
      outcomes_.push_back(Outcome{std::move(body), std::move(response), std::move(error),
                                  platform::foundation::DispatchQueue::current()});
      changed_.notify_all();
    };
  }

  bool waitFor(std::size_t count, std::chrono::seconds bound = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return outcomes_.size() >= count; });
  }

  std::vector<Outcome> outcomes() {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }

  Outcome only() {
    std::lock_guard lock(mutex_);
    return outcomes_.size() == 1 ? outcomes_.front() : Outcome{};
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Outcome> outcomes_;
};

// Sends one request on `session` and waits for its completion.
inline Outcome send(URLSession& session, URLRequest request) {
  TaskRecorder recorder;
  session.dataTask(std::move(request), recorder.completion())->resume();
  if (!recorder.waitFor(1)) return Outcome{};
  return recorder.only();
}

}  // namespace nettest
