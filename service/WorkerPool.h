#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// Threads that run the requests. It starts with `minThreads` and adds one
// whenever a job waits while every thread is busy, up to `maxThreads`, so
// endpoints that wait (a long poll) do not hold up the others.
class WorkerPool {
public:
  WorkerPool(std::size_t minThreads, std::size_t maxThreads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Throws std::system_error when there is no thread to run it and none can be started.
  void post(std::function<void()> job);
  // Runs the jobs already posted, then ends the threads.
  void shutdown();

private:
  void addThread();
  void run();

  std::size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace standin
