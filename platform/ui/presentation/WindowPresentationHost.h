#pragma once

#include <map>
#include <memory>

#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/uikit/PresentationHost.h"

namespace platform::ui {

// The window's one stack of presentations for both layers: controllers presented by the imperative layer
// take their place on the same stack as the declarative sheets, covers and alerts, so closing one closes
// everything above it whichever layer presented it. Install it with `Window::setPresentationHost` and
// give its `presentations()` to the window's `PresentationRoot`.
class WindowPresentationHost final : public uikit::PresentationHost {
public:
  explicit WindowPresentationHost(std::shared_ptr<Presentations> presentations = std::make_shared<Presentations>());

  const std::shared_ptr<Presentations>& presentations() const { return presentations_; }

  bool present(uikit::ViewController& presenter, std::shared_ptr<uikit::ViewController> presented, bool animated,
               std::function<void()> completion) override;
  void dismiss(uikit::ViewController& presented, bool animated, std::function<void()> completion) override;
  std::vector<uikit::ViewController*> stack(uikit::ViewController& root) const override;

private:
  std::shared_ptr<Presentations> presentations_;
  // The controllers' own presented / presenting links and appearance calls.
  uikit::PresentationStack chain_;
  std::map<const uikit::ViewController*, std::weak_ptr<PresentationEntry>> entries_;
};

}  // namespace platform::ui
