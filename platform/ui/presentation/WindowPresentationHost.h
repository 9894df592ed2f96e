#pragma once

#include <map>
#include <memory>

#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/uikit/PresentationHost.h"

namespace platform::ui {

// The window's one stack of presentations for both layers: controllers presented by the imperative layer
// take their place on the same stack as the declarative sheets, covers and alerts, so closing one closes
// everything above it whichever layer presented it. Install it with `Window::setPresentationHost` and
// give its `presentations()` to the window's `PresentationRoot`, which then shows the controllers:
// - a controller's view through a representable, over the whole window (full screen, over full screen:
//   the presenter shows through where the view is clear) or shaped like a large sheet (page, form sheet);
// - a hosting controller's root view in the window's own tree, laid out the same way;
// - an alert controller as the declarative alerts' card, a button choosing its action.
class WindowPresentationHost final : public uikit::PresentationHost {
public:
  explicit WindowPresentationHost(std::shared_ptr<Presentations> presentations = std::make_shared<Presentations>());
  ~WindowPresentationHost() override;
  WindowPresentationHost(const WindowPresentationHost&) = delete;
  WindowPresentationHost& operator=(const WindowPresentationHost&) = delete;

  const std::shared_ptr<Presentations>& presentations() const { return presentations_; }

  bool present(uikit::ViewController& presenter, std::shared_ptr<uikit::ViewController> presented, bool animated,
               std::function<void()> completion) override;
  void dismiss(uikit::ViewController& presented, bool animated, std::function<void()> completion) override;
  std::vector<uikit::ViewController*> stack(uikit::ViewController& root) const override;
  // The window's presentation root draws them, when there is one.
  bool windowDrawsPresentations() const override { return !presentations_->isShown(); }

private:
  PresentationEntry entryFor(const std::shared_ptr<uikit::ViewController>& controller);
  // The controller's entry, which it no longer has.
  std::shared_ptr<PresentationEntry> release(uikit::ViewController& controller);

  std::shared_ptr<Presentations> presentations_;
  // The controllers' own presented / presenting links and appearance calls.
  uikit::PresentationStack chain_;
  std::map<const uikit::ViewController*, std::weak_ptr<PresentationEntry>> entries_;
};

}  // namespace platform::ui
