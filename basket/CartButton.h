#pragma once

#include <cstdint>

#include "platform/ui/core/AnyView.h"

namespace yumbora {

// The basket icon with the number of items in a white badge at its top trailing corner (no badge below 1). It has
// no action: the screen that shows it wraps it in its own button.
struct CartButton {
  std::int64_t numberOfItem = 0;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
