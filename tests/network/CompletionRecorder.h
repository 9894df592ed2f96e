#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "network/APIManager.h"
#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {

// A completion on another queue must wake the main loop's runUntil().
inline void wakeMainLoop() {
  platform::foundation::RunLoop::main().post([] {});
}

// Keeps what a request's completion received, how often and on which queue.
template <class T>
struct TypedResult {
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::string message;
  std::optional<T> record;
  std::optional<Json> json;
  Queue queue = Queue::Other;

  // Copyable, so a test may wrap it in a completion of its own; the request runs that once.
  std::function<void(std::string, std::optional<T>, std::optional<Json>)> completion(
      const std::shared_ptr<TypedResult>& self) {
    return [self](std::string message, std::optional<T> record, std::optional<Json> json) {
      std::lock_guard lock(self->mutex);
      self->message = std::move(message);
      self->record = std::move(record);
      self->json = std::move(json);
      self->queue = currentQueue();
      ++self->calls;
      wakeMainLoop();
    };
  }
};

template <class T>
std::shared_ptr<TypedResult<T>> makeTypedResult() {
  return std::make_shared<TypedResult<T>>();
}

struct UploadResult {
  std::atomic<int> calls{0};
  std::mutex mutex;
  std::string message;
  std::optional<Json> json;
  Queue queue = Queue::Other;

  static UploadCompletion completion(const std::shared_ptr<UploadResult>& self) {
    return [self](std::string message, std::optional<Json> json) {
      std::lock_guard lock(self->mutex);
      self->message = std::move(message);
      self->json = std::move(json);
      self->queue = currentQueue();
      ++self->calls;
      wakeMainLoop();
    };
  }
};

}  // namespace yumbora::testing
