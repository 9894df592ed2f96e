/*
 * Runs one worker thread that takes calls off a queue and posts them over HTTP. Callers change the
 * queue under mutex_ and wake the worker through changed_; the worker releases the mutex while it
 * sends, so post does not wait for the network.
 */
#include "service/OutgoingCalls.h"

#include <httplib.h>

#include <chrono>

namespace standin {

namespace {
constexpr auto kBetweenTries = std::chrono::seconds(1);
}  // namespace

// thread_ is the last member declared, so the mutex, queue and flag exist before run uses them.
OutgoingCalls::OutgoingCalls() : thread_([this] { run(); }) {}

OutgoingCalls::~OutgoingCalls() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void OutgoingCalls::post(Call call) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMostQueued) queue_.pop_front();
    queue_.push_back(std::move(call));
  }
  changed_.notify_all();
}

bool OutgoingCalls::sendNow(const Call& call) {
  httplib::Client client(call.root);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  client.set_write_timeout(5, 0);
  httplib::Headers headers(call.headers.begin(), call.headers.end());
  auto result = client.Post(call.path, headers, call.body, call.contentType);
  return result && result->status >= 200 && result->status < 300;
}

void OutgoingCalls::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping wins over a filled queue: calls still waiting are dropped.
    if (stopping_) return;
    auto call = std::move(queue_.front());
    queue_.pop_front();
    for (int tried = 1;; ++tried) {
      lock.unlock();
      bool sent = sendNow(call);
      lock.lock();
      if (sent || tried == kTries || stopping_) break;
      if (changed_.wait_for(lock, kBetweenTries, [this] { return stopping_; })) return;
    }
  }
}

}  // namespace standin
