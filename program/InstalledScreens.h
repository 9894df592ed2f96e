#pragma once

#include "app/LaunchTasks.h"

namespace yumbora {

// Adds the screens of every area to the shared screen directory and sets up the device location. The program
// calls it once before the app starts; tests that drive the whole app do the same.
void installScreens();
// What the shell runs at launch and when the tab shell appears, for the program to hand to the app.
LaunchTasks launchTasks();

}  // namespace yumbora
