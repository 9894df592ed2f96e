/*
 * Sets up a key window with its presentation host and root controller, then wraps content so that
 * it shows the host's presentations and finds that controller in its environment.
 */
#include "platform/ui/presentation/ControllerWindow.h"

#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/uikit/HostingController.h"

namespace platform::ui {

ControllerWindow::ControllerWindow(Size size, EdgeInsets safeArea) : window_(Rect{{0, 0}, size}, safeArea) {
  window_.setPresentationHost(host_);
  window_.setRootViewController(root_);
  window_.makeKeyAndVisible();
}

AnyView ControllerWindow::root(AnyView content) const {
  // Weak, so the environment closure does not keep the controller alive.
  std::weak_ptr<uikit::ViewController> container = root_;
  return PresentationRoot(
      content.environment([container](EnvironmentValues& e) { uikit::setContainerController(e, container); }),
      host_->presentations());
}

}  // namespace platform::ui
