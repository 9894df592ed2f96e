#pragma once

namespace yumbora {

// Adds the screens of every area to the shared screen directory. The program calls it once before the app
// starts; tests that drive the whole app do the same.
void installScreens();

}  // namespace yumbora
