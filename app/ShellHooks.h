#pragma once

#include <functional>

namespace yumbora {

// What the shell asks of the areas above it, which install their handlers before the app starts. Until one is
// installed the shell does nothing there. Main thread only.
class ShellHooks {
public:
  ShellHooks() = delete;

  // At launch: the dietary list.
  static std::function<void()>& fetchDietaries();
  // When the four-tab shell comes on screen: a signed-in diner's basket kept by the service.
  static std::function<void()>& restoreServerBasket();
};

}  // namespace yumbora
