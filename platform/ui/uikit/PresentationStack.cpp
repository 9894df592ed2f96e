/*
 * Keeps modal presentations as a chain linked through the controllers themselves: the presenter
 * owns what it presents through `presented_`, and `presenting_` points back. Presenting links and
 * sizes the new controller before the first appearance call, and dismissing unwinds the chain from
 * its top down. The stack object has no fields, so the links alone tell what is presented.
 */
#include "platform/foundation/Log.h"
#include "platform/ui/uikit/PresentationHost.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

namespace {
// Sheets leave a strip of the presenter showing above them.
constexpr double kSheetTopGap = 10;

Rect frameFor(const ViewController& presented) {
  const Screen& screen = Screen::main();
  if (presented.coversPresenter()) return screen.bounds;
  // With a top inset of 50 on a screen 800 high, a sheet starts at 60 and is 740 high, so it still
  // reaches the bottom edge.
  double top = screen.safeAreaInsets.top + kSheetTopGap;
  return {{0, top}, {screen.bounds.width(), screen.bounds.height() - top}};
}
}  // namespace

PresentationStack& PresentationStack::standalone() {
  static PresentationStack stack;
  return stack;
}

bool PresentationStack::present(ViewController& presenter, std::shared_ptr<ViewController> presented, bool animated,
                                std::function<void()> completion) {
  // One presented controller per presenter, and one presenter per presented, keep the chain free
  // of branches; a refusal changes nothing and leaves `completion` uncalled.
  if (presenter.presented_ || presented->presenting_ || presented.get() == &presenter) {
    platform::foundation::logLine("Attempt to present " + presented->className() + " on " + presenter.className() +
                                  " which is already presenting");
    return false;
  }
  auto keepPresenter = presenter.weak_from_this().lock();
  presenter.presented_ = presented;
  presented->presenting_ = &presenter;
  presented->view().setFrame(frameFor(*presented));
  presented->view().setShownInWindow(true);
  // An over-full-screen presentation covers the presenter but leaves it on screen, so the
  // presenter gets no disappearance calls.
  bool hides =
      presented->coversPresenter() && presented->modalPresentationStyle() != ModalPresentationStyle::OverFullScreen;
  if (hides) presenter.beginAppearanceTransition(false, animated);
  presented->beginAppearanceTransition(true, animated);
  // Animations run to their end at once: the transition completes now.
  presented->endAppearanceTransition();
  if (hides) presenter.endAppearanceTransition();
  if (completion) completion();
  return true;
}

void PresentationStack::dismiss(ViewController& presented, bool animated, std::function<void()> completion) {
  ViewController* presenter = presented.presenting_;
  if (!presenter) {
    if (completion) completion();
    return;
  }
  // Resetting `presented_` below may release the last other owner of this controller, which is
  // still used afterwards.
  auto keep = presented.weak_from_this().lock();
  auto keepPresenter = presenter->weak_from_this().lock();
  // The topmost first: everything above goes with it.
  if (presented.presented_) dismiss(*presented.presented_, false, {});
  bool shows =
      presented.coversPresenter() && presented.modalPresentationStyle() != ModalPresentationStyle::OverFullScreen;
  presented.beginAppearanceTransition(false, animated);
  if (shows) presenter->beginAppearanceTransition(true, animated);
  // Unlinked before the end calls, so a callback made from them can already present again.
  presenter->presented_.reset();
  presented.presenting_ = nullptr;
  presented.view().setShownInWindow(false);
  presented.endAppearanceTransition();
  if (shows) presenter->endAppearanceTransition();
  if (completion) completion();
}

std::vector<ViewController*> PresentationStack::stack(ViewController& root) const {
  std::vector<ViewController*> out;
  for (ViewController* c = root.presented_.get(); c; c = c->presented_.get()) out.push_back(c);
  return out;
}

}  // namespace platform::ui::uikit
