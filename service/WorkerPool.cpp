/*
 * Queues jobs under one mutex for threads that loop in run(), which lets go of the lock while a
 * job executes. shutdown() sets the stop flag, wakes the threads and joins them.
 */
#include "service/WorkerPool.h"

#include <iostream>
#include <system_error>

namespace standin {

WorkerPool::WorkerPool(std::size_t minThreads, std::size_t maxThreads)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)) {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < std::min(minThreads, maxThreads_); ++i) addThread();
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::addThread() {
  threads_.emplace_back([this] { run(); });
}

void WorkerPool::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  jobs_.push_back(std::move(job));
  // Compared with the queue length because a notified thread counts as idle until it wakes: with
  // one idle and two jobs queued, 1 < 2 adds a thread.
  if (idle_ < jobs_.size() && threads_.size() < maxThreads_) {
    try {
      addThread();
    } catch (const std::system_error& error) {
      if (threads_.empty()) {
        jobs_.pop_back();
        throw;
      }
      // No thread to be had now: the job waits for one of those there are.
      std::cerr << "yumbora-service: cannot start another worker: " << error.what() << std::endl;
    }
  }
  wake_.notify_one();
}

void WorkerPool::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty()) return;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

void WorkerPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taken out under the lock but joined without it, since workers need the mutex to finish.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& thread : threads) thread.join();
}

}  // namespace standin
