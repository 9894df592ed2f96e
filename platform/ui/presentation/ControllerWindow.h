#pragma once

#include <memory>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/presentation/WindowPresentationHost.h"
#include "platform/ui/uikit/ViewController.h"
#include "platform/ui/uikit/Window.h"

namespace platform::ui {

// The imperative side of a host's window: a key, visible uikit Window whose root controller stands for the
// declarative content the host shows, presenting on the stack that the content's presentation root shows.
// Controllers shown by representables in the content become the root's children, so what they present,
// and what is presented on the top-most controller (a system alert), is drawn and touched in the host.
class ControllerWindow {
public:
  explicit ControllerWindow(Size size = {kDeviceWidth, kDeviceHeight},
                            EdgeInsets safeArea = {kSafeAreaTop, 0, kSafeAreaBottom, 0});
  ControllerWindow(const ControllerWindow&) = delete;
  ControllerWindow& operator=(const ControllerWindow&) = delete;

  // `content` in a presentation root over the shared stack, with the root controller around it.
  AnyView root(AnyView content) const;

  uikit::Window& window() { return window_; }
  uikit::ViewController& rootViewController() { return *root_; }
  const std::shared_ptr<WindowPresentationHost>& presentationHost() const { return host_; }

private:
  std::shared_ptr<WindowPresentationHost> host_ = std::make_shared<WindowPresentationHost>();
  std::shared_ptr<uikit::ViewController> root_ = std::make_shared<uikit::ViewController>();
  // Last, so it leaves the application before the root and the host go.
  uikit::Window window_;
};

}  // namespace platform::ui
