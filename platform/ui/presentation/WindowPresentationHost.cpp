#include "platform/ui/presentation/WindowPresentationHost.h"

#include "platform/ui/uikit/ViewController.h"

namespace platform::ui {

WindowPresentationHost::WindowPresentationHost(std::shared_ptr<Presentations> presentations)
    : presentations_(std::move(presentations)) {}

bool WindowPresentationHost::present(uikit::ViewController& presenter, std::shared_ptr<uikit::ViewController> presented,
                                     bool animated, std::function<void()> completion) {
  uikit::ViewController* controller = presented.get();
  std::weak_ptr<uikit::ViewController> weak = presented;
  if (!chain_.present(presenter, std::move(presented), animated, std::move(completion))) return false;
  PresentationEntry entry;
  entry.kind = PresentationKind::Controller;
  // Closed from the declarative side (something under it was dismissed): the controller goes too.
  entry.onClose = [this, weak] {
    if (auto c = weak.lock()) {
      entries_.erase(c.get());
      chain_.dismiss(*c, false, {});
    }
  };
  entries_[controller] = presentations_->present(std::move(entry));
  return true;
}

void WindowPresentationHost::dismiss(uikit::ViewController& presented, bool animated,
                                     std::function<void()> completion) {
  std::shared_ptr<PresentationEntry> entry;
  if (auto it = entries_.find(&presented); it != entries_.end()) {
    entry = it->second.lock();
    entries_.erase(it);
  }
  chain_.dismiss(presented, animated, std::move(completion));
  // Declarative presentations above the controller close with it.
  if (entry) presentations_->dismiss(entry.get(), false);
}

std::vector<uikit::ViewController*> WindowPresentationHost::stack(uikit::ViewController& root) const {
  return chain_.stack(root);
}

}  // namespace platform::ui
