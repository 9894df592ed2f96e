/*
 * Keeps a bounded, mutex-guarded log of requests: adding to a full one drops the oldest entry, and
 * the readers return copies, so a caller holds neither the lock nor a reference into the deque.
 */
#include "service/HeardRequests.h"

namespace standin {

void HeardRequests::add(HeardRequest request) {
  std::lock_guard lock(mutex_);
  if (requests_.size() == kLimit) requests_.pop_front();
  requests_.push_back(std::move(request));
}

std::vector<HeardRequest> HeardRequests::all() const {
  std::lock_guard lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

std::vector<HeardRequest> HeardRequests::under(const std::string& prefix) const {
  std::lock_guard lock(mutex_);
  std::vector<HeardRequest> found;
  for (const auto& request : requests_)
    if (request.path.starts_with(prefix)) found.push_back(request);
  return found;
}

void HeardRequests::clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

}  // namespace standin
