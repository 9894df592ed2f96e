/*
 * Feeds scripted paths to the sink given to this source's own start() and to any followers.
 * deliver() records the path as the latest and serves live followers first, under their shared
 * lock, then calls the own sink with no lock held. Each side has its own mutex and its own
 * remembered path, so starting one does not use up what the other is due.
 */
#include "platform/net/ScriptedPathSource.h"

#include <algorithm>

namespace platform::net {

// Everything a follower does runs under its script's lock, so the paths reach it in the order they were
// delivered and none after stop() returns.
class ScriptedPathSource::Follower final : public PathSource {
public:
  explicit Follower(std::shared_ptr<Followers> script) : script_(std::move(script)) {}

  void start(Deliver deliver) override {
    std::lock_guard lock(script_->mutex);
    sink_ = std::move(deliver);
    // The sink runs with the script's lock held, so it must not call this follower's stop() or the
    // script's deliver(): the mutex is not recursive.
    if (script_->latest) sink_(*script_->latest);
  }
  void stop() override {
    std::lock_guard lock(script_->mutex);
    sink_ = nullptr;
  }
  // With the script's lock held.
  void handOver(const Path& path) {
    if (sink_) sink_(path);
  }

private:
  std::shared_ptr<Followers> script_;
  Deliver sink_;
};

ScriptedPathSource::ScriptedPathSource() : followers_(std::make_shared<Followers>()) {}

ScriptedPathSource::ScriptedPathSource(Path initial) : pending_(initial), followers_(std::make_shared<Followers>()) {
  followers_->latest = initial;
}

void ScriptedPathSource::start(Deliver deliver) {
  std::optional<Path> pending;
  {
    std::lock_guard lock(mutex_);
    sink_ = deliver;
    // The swap empties pending_, so a second start() is not handed the same path again.
    pending.swap(pending_);
  }
  if (pending) deliver(*pending);
}

void ScriptedPathSource::stop() {
  std::lock_guard lock(mutex_);
  sink_ = nullptr;
}

void ScriptedPathSource::deliver(const Path& path) {
  {
    std::lock_guard lock(followers_->mutex);
    followers_->latest = path;
    auto& list = followers_->list;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); }), list.end());
    for (const auto& weak : list)
      if (auto follower = weak.lock()) follower->handOver(path);
  }
  Deliver sink;
  {
    std::lock_guard lock(mutex_);
    if (!sink_) {
      // Only the newest unsent path is kept: after two deliveries before start(), just the second
      // is handed over.
      pending_ = path;
      return;
    }
    sink = sink_;
  }
  sink(path);
}

std::shared_ptr<PathSource> ScriptedPathSource::follower() {
  auto follower = std::make_shared<Follower>(followers_);
  std::lock_guard lock(followers_->mutex);
  followers_->list.push_back(follower);
  return follower;
}

}  // namespace platform::net
