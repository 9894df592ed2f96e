/*
 * Keeps a list of registrations under a mutex and calls the matching ones when a notification is
 * posted. Tokens tie a registration to its removal; NotificationObservation wraps one and removes
 * it on destruction, so its center must outlive it. Matching happens under the lock, the calls
 * after it is released.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform::foundation {

// The source is emptied so that its destructor does not remove the registration now held here.
NotificationObservation::NotificationObservation(NotificationObservation&& other) noexcept
    : center_(other.center_), token_(other.token_) {
  other.center_ = nullptr;
  other.token_ = {};
}

NotificationObservation& NotificationObservation::operator=(NotificationObservation&& other) noexcept {
  if (this != &other) {
    // The registration held so far is removed first; overwriting its token would leave it in the
    // center with no owner.
    reset();
    center_ = other.center_;
    token_ = other.token_;
    other.center_ = nullptr;
    other.token_ = {};
  }
  return *this;
}

void NotificationObservation::reset() {
  if (center_ && token_) center_->removeObserver(token_);
  center_ = nullptr;
  token_ = {};
}

NotificationCenter& NotificationCenter::defaultCenter() {
  // Allocated and never deleted, so observations destroyed during program exit still find a live
  // center.
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, Block block, std::optional<Json> object) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1, leaving 0 to mean no registration.
  ObserverToken token{nextId_++};
  registrations_.push_back(Registration{token, std::move(name), std::move(object),
                                        std::make_shared<Block>(std::move(block)),
                                        std::make_shared<std::atomic<bool>>(true)});
  return token;
}

NotificationObservation NotificationCenter::observe(std::string name, Block block, std::optional<Json> object) {
  return NotificationObservation(*this, addObserver(std::move(name), std::move(block), std::move(object)));
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(registrations_.begin(), registrations_.end(),
                         [&](const Registration& registration) { return registration.token == token; });
  // An unknown or already removed token is ignored, so removing twice does no harm.
  if (it == registrations_.end()) return;
  *it->active = false;
  registrations_.erase(it);
}

void NotificationCenter::post(const Notification& notification) {
  // Deliver from a snapshot so observers can change the registrations; the
  // active flag skips those removed in the meantime.
  std::vector<std::pair<std::shared_ptr<Block>, std::shared_ptr<std::atomic<bool>>>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const auto& registration : registrations_) {
      if (registration.name != notification.name) continue;
      // A registration without an object takes each post of its name; one with object "x" skips a
      // post whose object is null or "y".
      if (registration.object && *registration.object != notification.object) continue;
      targets.emplace_back(registration.block, registration.active);
    }
  }
  // The mutex is free here, so an observer can call back into the center without deadlock. One
  // added during this loop is not among the targets and first hears the next post. The shared
  // block stays alive even if the observer removes itself while running.
  for (const auto& [block, active] : targets) {
    if (*active && *block) (*block)(notification);
  }
}

void NotificationCenter::post(std::string_view name, Json object, Json userInfo) {
  post(Notification{std::string(name), std::move(object), std::move(userInfo)});
}

// Counts by name alone, including registrations that filter on an object.
std::size_t NotificationCenter::observerCount(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(registrations_.begin(), registrations_.end(),
                    [&](const Registration& registration) { return registration.name == name; }));
}

}  // namespace platform::foundation
