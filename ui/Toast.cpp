/*
 * Shows a toast over a screen's content and takes it down on a timer. The modifier lays the box
 * over the content while its flag is true; the box's appearance schedules the clearing of that
 * flag, and its disappearance cancels whatever hide is still due.
 */
#include "ui/Toast.h"

#include <chrono>
#include "platform/ui/Color.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr double kTextInset = 10;
constexpr double kCornerRadius = 10;
constexpr double kSideMargin = 40;
constexpr double kBottomMargin = 40;
constexpr auto kShownFor = std::chrono::seconds(2);

}  // namespace

AnyView ToastView::body() const {
  // Order matters: the inset precedes the background, so the box includes it, while the side
  // margin follows the clip and stays undrawn.
  return Text(message)
      .padding(kTextInset)
      .background(colors::black.opacity(0.8))
      .foregroundColor(colors::white)
      .clipShape(RoundedRectangle(kCornerRadius, CornerStyle::Continuous))
      .padding(Horizontal, kSideMargin);
}

AnyView ToastModifier::body() const {
  // Both closures copy the same shared pointer, so disappearance cancels the very task that
  // appearance scheduled.
  auto scheduleHide = [pending = pendingHide.get(), flag = isShowing] {
    pending->task.cancel();
    pending->task = platform::foundation::RunLoop::main().postDelayed(kShownFor, [flag] { flag.set(false); });
  };
  auto cancelHide = [pending = pendingHide.get()] { pending->task.cancel(); };
  return ZStack({content, If(isShowing.get(), VStack({.alignment = Center}, {Spacer(), ToastView{message}})
                                                  .padding(Bottom, kBottomMargin)
                                                  .onAppear(scheduleHide)
                                                  .onDisappear(cancelHide))});
}

}  // namespace yumbora
