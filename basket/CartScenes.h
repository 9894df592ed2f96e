#pragma once

namespace yumbora {

// Adds the basket and checkout scenes to the storyboard "Cart" (once).
void registerBasketScenes();

}  // namespace yumbora
