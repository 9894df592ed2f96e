#pragma once

#include <functional>

namespace yumbora {

// What the shell runs at given moments of a run on behalf of the areas above it; the program hands them to the
// app when it makes it. An empty task is skipped.
struct LaunchTasks {
  // At launch: the dietary list.
  std::function<void()> fetchDietaries;
  // When the four-tab shell comes on screen: a signed-in diner's basket kept by the service.
  std::function<void()> restoreServerBasket;
};

// The key under which the app's root puts its launch tasks into the environment, for the tab shell.
inline constexpr const char* kLaunchTasksKey = "yumbora.launchTasks";

}  // namespace yumbora
