#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/foundation/DispatchQueue.h"

namespace platform::foundation {
namespace delayed_work_tests {

using namespace std::chrono_literals;

// The idle workers of the global queue all wait for the one delayed task; whichever takes it when it is
// due, the others must not read it afterwards.
TEST(DelayedWork, IdleWorkersOfTheGlobalQueueShareADelayedTaskSafely) {
  std::mutex mutex;
  std::condition_variable finished;
  for (int round = 0; round < 20; ++round) {
    bool ran = false;
    DispatchQueue::global().asyncAfter(2ms, [&] {
      std::lock_guard lock(mutex);
      ran = true;
      finished.notify_one();
    });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, 10s, [&] { return ran; }));
  }
}

}  // namespace delayed_work_tests
}  // namespace platform::foundation
