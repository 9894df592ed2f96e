#pragma once

#include <memory>

#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The number of items in the basket, for the tab bar's badge. The basket area keeps it up to date; the shell
// only reads it.
class BasketBadge : public platform::ui::ObservableObject {
public:
  static std::shared_ptr<BasketBadge> shared();
  platform::ui::Published<long long> count{this, 0};
};

}  // namespace yumbora
