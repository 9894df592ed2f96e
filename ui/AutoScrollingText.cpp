/*
 * Moves a line of text sideways by changing an offset state from a timer. Appearing starts the
 * timer and disappearing stops it; both closures and the body work on the same two states, the
 * offset and the timer.
 */
#include "ui/AutoScrollingText.h"

#include <chrono>

#include "platform/ui/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/Shapes.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kStep = 2;
constexpr double kRestartMargin = 15;

Font marqueeFont() { return theme::regular(12); }

}  // namespace

// For a width of 100 the limit is -115: -113 moves to -115 and stays, while -114 moves to -116,
// which is past it, and returns 100.
double AutoScrollingText::nextOffset(double offset, double textWidth) {
  const double moved = offset - kStep;
  return moved < -(textWidth + kRestartMargin) ? textWidth : moved;
}

AnyView AutoScrollingText::body() const {
  auto start = [offset = offset, timer = timer, text = text, interval = scrollInterval] {
    // A timer already held means the text is running; a second one would double its speed.
    if (timer.get()) return;
    const auto period =
        std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(interval));
    timer =
        platform::foundation::RunLoop::main().scheduleTimer(period, true, [offset, text](platform::foundation::Timer&) {
          withAnimation([&] { offset = offset.get() - kStep; });
          const double width = textWidth(text, marqueeFont());
          // Set outside withAnimation, so the text jumps to its restart position instead of
          // gliding back across the pill.
          if (offset.get() < -(width + kRestartMargin)) offset = width;
        });
  };
  auto stop = [timer = timer] {
    if (!timer.get()) return;
    timer.get()->invalidate();
    // Cleared so that the next appearance passes the check in `start`. The offset is left as it
    // was.
    timer = nullptr;
  };
  return ScrollView({.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                    AnyView(TextX{.text = text, .textColor = colors::white, .font = marqueeFont()})
                        .padding(Horizontal, 20)
                        .offset(offset.get(), 0))
      .frame(150, 35)
      .background(colors::black.opacity(0.3))
      .clipShape(RoundedRectangle(20, CornerStyle::Continuous))
      .onAppear(start)
      .onDisappear(stop);
}

}  // namespace yumbora
