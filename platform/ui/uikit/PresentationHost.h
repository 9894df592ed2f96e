#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui::uikit {

class ViewController;

// The window's one stack of presentations. Controllers present and dismiss through it, so another kind of
// presentation (a declarative sheet, a cover) can share the same stack by providing its own host.
class PresentationHost {
public:
  virtual ~PresentationHost() = default;
  // Shows `presented` over `presenter`. A presenter that already presents something shows nothing more.
  virtual bool present(ViewController& presenter, std::shared_ptr<ViewController> presented, bool animated,
                       std::function<void()> completion) = 0;
  // Closes `presented` and every presentation above it.
  virtual void dismiss(ViewController& presented, bool animated, std::function<void()> completion) = 0;
  // The presented controllers over `root`, bottom to top.
  virtual std::vector<ViewController*> stack(ViewController& root) const = 0;
  // Whether the window draws the presented views over its root's; false when the host shows them itself.
  virtual bool windowDrawsPresentations() const { return true; }
};

// The host a window starts with: presentations chained through the controllers' presented and presenting
// links, with the appearance calls the platform makes (full-screen presentations hide their presenter,
// sheets leave it on screen).
class PresentationStack : public PresentationHost {
public:
  bool present(ViewController& presenter, std::shared_ptr<ViewController> presented, bool animated,
               std::function<void()> completion) override;
  void dismiss(ViewController& presented, bool animated, std::function<void()> completion) override;
  std::vector<ViewController*> stack(ViewController& root) const override;

  // The host for controllers that are in no window.
  static PresentationStack& standalone();
};

}  // namespace platform::ui::uikit
