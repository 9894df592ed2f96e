#pragma once

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"
#include "platform/ui/text/TextLayout.h"

namespace yumbora {

// A marquee: one white line in a small dark pill, moved 2 points left on every tick of a repeating timer and
// started again at its own width once it has gone its width plus 15 points. The timer runs while the text is on
// screen and stops when it leaves.
struct AutoScrollingText : platform::ui::View<AutoScrollingText> {
  std::string text;
  double scrollInterval = 0;
  platform::ui::State<double> offset{0};
  platform::ui::State<std::shared_ptr<platform::foundation::Timer>> timer{};

  AutoScrollingText(std::string text, double scrollInterval) : text(std::move(text)), scrollInterval(scrollInterval) {}

  // The offset after one tick: 2 points further left, or back to `textWidth` once past -(textWidth + 15).
  static double nextOffset(double offset, double textWidth);

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
