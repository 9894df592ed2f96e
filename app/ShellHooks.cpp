/*
 * Each accessor returns a reference to its own function-local static, empty until a handler is
 * assigned.
 */
#include "app/ShellHooks.h"

namespace yumbora {

std::function<void()>& ShellHooks::fetchDietaries() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& ShellHooks::restoreServerBasket() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace yumbora
