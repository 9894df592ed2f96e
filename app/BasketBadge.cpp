/*
 * Creates the shared badge on first use; later calls return it.
 */
#include "app/BasketBadge.h"

namespace yumbora {

std::shared_ptr<BasketBadge> BasketBadge::shared() {
  static const auto badge = std::make_shared<BasketBadge>();
  return badge;
}

}  // namespace yumbora
