#include "ui/ToastUIKit.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Animation.h"
#include "platform/ui/uikit/Label.h"

namespace yumbora {

using platform::foundation::RunLoop;

namespace {

constexpr double kWidth = 150;
constexpr double kHeight = 35;
constexpr double kTopFromBottom = 100;
constexpr double kLabelCornerRadius = 10;
constexpr double kFadeDelay = 0.1;
constexpr auto kFadeStep = std::chrono::milliseconds(16);

platform::foundation::Duration seconds(double s) {
  return std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(s));
}

double easeOut(double progress) { return 1 - (1 - progress) * (1 - progress); }

// Our block animations land at their end state at once, which would hide the label the moment it shows. So the
// fade is stepped along an ease-out curve on the run loop's clock, and the block animation (same delay and
// duration) ends it: its completion removes the label.
void fadeOutAndRemove(const std::shared_ptr<platform::ui::uikit::Label>& label, double duration) {
  using namespace platform::ui::uikit;
  RunLoop& loop = RunLoop::main();
  const auto fadeStart = loop.now() + seconds(kFadeDelay);
  auto stepper = loop.scheduleAnimationTimer(
      kFadeStep, [weak = std::weak_ptr<Label>(label), fadeStart, duration, &loop](platform::foundation::Timer&) {
        auto shown = weak.lock();
        if (!shown) return;
        const double elapsed = std::chrono::duration<double>(loop.now() - fadeStart).count();
        if (elapsed <= 0) return;
        const double progress = duration > 0 ? std::min(1.0, elapsed / duration) : 1.0;
        shown->setAlpha(1 - easeOut(progress));
      });
  animate(duration, kFadeDelay, {}, [label, stepper](bool) {
    stepper->invalidate();
    label->setAlpha(0);
    label->removeFromSuperview();
  });
}

}  // namespace

void showToast(platform::ui::uikit::ViewController& controller, const std::string& message, double duration) {
  using namespace platform::ui;
  using namespace platform::ui::uikit;
  platform::ui::uikit::View& root = controller.view();
  const Size size = root.bounds().size;
  auto label = make<Label>(Rect{{size.width / 2 - kWidth / 2, size.height - kTopFromBottom}, {kWidth, kHeight}});
  label->setBackgroundColor(colors::black.opacity(0.6));
  label->setTextColor(colors::white);
  label->setFont(Font::body());
  label->setTextAlignment(TextAlignment::Center);
  label->setText(message);
  label->setAlpha(1.0);
  label->layer().cornerRadius = kLabelCornerRadius;
  label->setClipsToBounds(true);
  root.addSubview(label);
  fadeOutAndRemove(label, duration);
}

}  // namespace yumbora
