#pragma once

namespace yumbora {

// Adds the screens of every area to the shared screen directory. The program calls it once before the app
// starts; tests that drive the whole app do the same.
void installScreens();
// Plugs the live basket engine into the areas that reach it through a seam (a basket restored from the
// service, the basket's restaurant). Part of installScreens().
void connectBasketEngine();

}  // namespace yumbora
