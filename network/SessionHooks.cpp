/*
 * Keeps the app's handlers and the last badge number under one mutex, and forwards badge changes
 * and Google sign-out to those handlers.
 */
#include "network/SessionHooks.h"

#include <mutex>

namespace yumbora {

namespace {
std::mutex hooksMutex;
std::function<void(int)> badgeHandler;
std::function<void()> googleSignOutHandler;
int badgeNumber = 0;
}  // namespace

void SessionHooks::setBadgeHandler(std::function<void(int)> handler) {
  std::lock_guard lock(hooksMutex);
  badgeHandler = std::move(handler);
}

void SessionHooks::setGoogleSignOutHandler(std::function<void()> handler) {
  std::lock_guard lock(hooksMutex);
  googleSignOutHandler = std::move(handler);
}

// The handler is copied under the lock and called after its release, so it may call back into this
// class without deadlocking on the non-recursive mutex. A handler installed later is not told the
// number already kept.
void SessionHooks::setApplicationIconBadgeNumber(int number) {
  std::function<void(int)> handler;
  {
    std::lock_guard lock(hooksMutex);
    badgeNumber = number;
    handler = badgeHandler;
  }
  if (handler) handler(number);
}

int SessionHooks::applicationIconBadgeNumber() {
  std::lock_guard lock(hooksMutex);
  return badgeNumber;
}

void SessionHooks::signOutGoogle() {
  std::function<void()> handler;
  {
    std::lock_guard lock(hooksMutex);
    handler = googleSignOutHandler;
  }
  if (handler) handler();
}

}  // namespace yumbora
