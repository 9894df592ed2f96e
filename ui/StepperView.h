#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace yumbora {

// Minus, count and plus on one brand-coloured pill. Minus never goes below 0; for items counted through their
// options (`isAddon`) plus only asks the screen, and minus also tells it after subtracting.
struct StepperView {
  platform::ui::Binding<std::int64_t> quantityNumber;
  bool isAddon = false;
  std::function<void()> presentAddon{};
  std::function<void()> removeAddon{};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
