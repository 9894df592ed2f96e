/*
 * Ties a root controller and a presentation host to a rectangle on screen. A root set before the
 * window is visible has its view loaded and framed at once, while its appearance calls wait for
 * makeKeyAndVisible. Drawing paints the root first, then the host's stack over it.
 */
#include "platform/ui/uikit/Window.h"

#include "platform/ui/uikit/Application.h"

namespace platform::ui::uikit {

Window::Window(Rect frame, EdgeInsets safeArea)
    : frame_(frame), safeArea_(safeArea), host_(std::make_shared<PresentationStack>()) {
  Application::shared().connect(*this);
}

Window::~Window() {
  if (root_) {
    root_->window_ = nullptr;
    // Checked first because view() would otherwise load a view during teardown.
    if (root_->isViewLoaded()) root_->view().setShownInWindow(false);
  }
  Application::shared().disconnect(*this);
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  if (root_ == root) return;
  // Keeps the former root alive until its closing appearance call, which comes after the new root
  // has begun to appear.
  auto old = root_;
  if (old) {
    if (visible_) old->beginAppearanceTransition(false, false);
    old->window_ = nullptr;
    if (old->isViewLoaded()) old->view().setShownInWindow(false);
  }
  root_ = std::move(root);
  if (root_) {
    // Set before view(), which may trigger viewDidLoad, so that the callback can already find its
    // window.
    root_->window_ = this;
    root_->view().setFrame(frame_);
    root_->view().setShownInWindow(true);
    if (visible_) root_->beginAppearanceTransition(true, false);
  }
  if (old && visible_) old->endAppearanceTransition();
  if (root_ && visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  for (Window* w : Application::shared().windows())
    if (w != this) w->resignKey();
  key_ = true;
  // A second call takes key status again but does not repeat the appearance calls.
  if (visible_) return;
  visible_ = true;
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
}

void Window::setPresentationHost(std::shared_ptr<PresentationHost> host) {
  if (host) host_ = std::move(host);
}

DisplayList Window::draw() const {
  DisplayList list;
  list.size = frame_.size;
  if (!root_) return list;
  root_->view().layoutIfNeeded();
  root_->view().draw(list, root_->view().frame().origin);
  if (!host_->windowDrawsPresentations()) return list;
  for (ViewController* c : host_->stack(*root_)) {
    c->view().layoutIfNeeded();
    c->view().draw(list, c->view().frame().origin);
  }
  return list;
}

}  // namespace platform::ui::uikit
