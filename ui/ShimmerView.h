#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The loading placeholder fill: a grey gradient whose lighter band sweeps from the top-left corner to the
// bottom-right once a second, ease-in-out, restarting without reversing while it is on screen.
struct ShimmerView : platform::ui::View<ShimmerView> {
  platform::ui::State<platform::ui::UnitPoint> startPoint{platform::ui::UnitPoint{-1.8, -1.2}};
  platform::ui::State<platform::ui::UnitPoint> endPoint{platform::ui::UnitPoint{0.0, -0.2}};
  std::vector<platform::ui::Color> gradientColors = {platform::ui::colors::gray.opacity(0.4),
                                                     platform::ui::colors::white.opacity(0.5),
                                                     platform::ui::colors::gray.opacity(0.4)};
  platform::ui::State<std::shared_ptr<platform::foundation::Timer>> sweep{};

  // Where the gradient runs `seconds` after the sweep started.
  static std::pair<platform::ui::UnitPoint, platform::ui::UnitPoint> pointsAt(double seconds);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
