#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace standin {

// How many of one diner's whole reads (a conversation asked for unpaged) run at once. A read past the limit is
// turned away rather than queued: each holds a share of the data lock while it builds an answer of up to a
// megabyte, and a diner's app makes one at a time.
class ReadsAtOnce {
public:
  explicit ReadsAtOnce(int perDiner) : perDiner_(perDiner) {}

  // The turn a read holds while it runs; it ends when the turn goes.
  class Turn {
  public:
    Turn(ReadsAtOnce& owner, std::int64_t diner) : owner_(&owner), diner_(diner) {}
    Turn(Turn&& other) noexcept : owner_(other.owner_), diner_(other.diner_) { other.owner_ = nullptr; }
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (owner_) owner_->give(diner_);
    }

  private:
    ReadsAtOnce* owner_;
    std::int64_t diner_;
  };

  // A turn for the diner's read; nothing while all of the diner's turns are taken.
  std::optional<Turn> take(std::int64_t diner) {
    std::lock_guard lock(mutex_);
    auto& running = running_[diner];
    if (running >= perDiner_) return std::nullopt;
    ++running;
    return std::optional<Turn>(std::in_place, *this, diner);
  }

private:
  void give(std::int64_t diner) {
    std::lock_guard lock(mutex_);
    auto found = running_.find(diner);
    if (found != running_.end() && --found->second <= 0) running_.erase(found);
  }

  const int perDiner_;
  std::mutex mutex_;
  std::map<std::int64_t, int> running_;
};

}  // namespace standin
