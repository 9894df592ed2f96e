#pragma once

#include <memory>

#include "cart/CartManager.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The basket engine as a sheet observes it: the app's one engine unless a test hands in its own. The engine
// outlives every sheet, so the handle does not own it.
inline platform::ui::ObservedObject<CartManager> observedEngine(CartManager& engine = CartManager::shared()) {
  return platform::ui::ObservedObject<CartManager>(std::shared_ptr<CartManager>(std::shared_ptr<void>(), &engine));
}

}  // namespace yumbora
