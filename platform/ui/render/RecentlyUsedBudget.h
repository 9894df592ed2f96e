#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::ui {

// Entries kept most recently used first within a byte budget: a new entry pushes out the least recently used
// ones until it fits, and one larger than a quarter of the budget is not kept at all (it would push out
// everything else). Not locked: the cache that owns it holds its own lock around every call.
template <typename Entry>
class RecentlyUsedBudget {
public:
  explicit RecentlyUsedBudget(std::size_t byteBudget) : byteBudget_(byteBudget) {}

  // The first entry `matches` accepts, moved to the front and counted as a hit; null (a miss) without one.
  template <typename Matches>
  Entry* find(const Matches& matches) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if (!matches(it->entry)) continue;
      ++hits_;
      std::rotate(slots_.begin(), it, it + 1);
      return &slots_.front().entry;
    }
    ++misses_;
    return nullptr;
  }
  // Whether an entry of `bytes` would be kept.
  bool fits(std::size_t bytes) const { return bytes <= byteBudget_ / 4; }
  // Keeps `entry` in front when it fits.
  void keep(Entry entry, std::size_t bytes) {
    if (!fits(bytes)) return;
    evictDownTo(byteBudget_ - bytes);
    bytesHeld_ += bytes;
    slots_.insert(slots_.begin(), Slot{std::move(entry), bytes});
  }
  // Drops the first entry `matches` accepts, if any, without counting a hit or a miss.
  template <typename Matches>
  void drop(const Matches& matches) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& slot) { return matches(slot.entry); });
    if (it == slots_.end()) return;
    bytesHeld_ -= it->bytes;
    slots_.erase(it);
  }
  // Drops every entry `unwanted` accepts, without counting hits or misses.
  template <typename Unwanted>
  void dropEvery(const Unwanted& unwanted) {
    std::erase_if(slots_, [&](const Slot& slot) {
      if (!unwanted(slot.entry)) return false;
      bytesHeld_ -= slot.bytes;
      return true;
    });
  }
  void clear() { evictDownTo(0); }
  std::size_t bytesHeld() const { return bytesHeld_; }
  std::size_t hits() const { return hits_; }
  std::size_t misses() const { return misses_; }

private:
  struct Slot {
    Entry entry;
    std::size_t bytes;
  };
  void evictDownTo(std::size_t budget) {
    while (!slots_.empty() && bytesHeld_ > budget) {
      bytesHeld_ -= slots_.back().bytes;
      slots_.pop_back();
    }
  }

  std::size_t byteBudget_;
  std::size_t bytesHeld_ = 0;
  std::size_t hits_ = 0, misses_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace platform::ui
