#pragma once

#include <memory>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/uikit/PresentationHost.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

// A window of the application's scene: a root controller filling the screen, the presentations over it and
// the safe-area insets. Windows announce themselves to the application while they live.
class Window {
public:
  explicit Window(Rect frame = Screen::main().bounds, EdgeInsets safeArea = Screen::main().safeAreaInsets);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Rect bounds() const { return frame_; }
  EdgeInsets safeAreaInsets() const { return safeArea_; }

  ViewController* rootViewController() const { return root_.get(); }
  // The new root fills the window and appears when the window is visible.
  void setRootViewController(std::shared_ptr<ViewController> root);
  void makeKeyAndVisible();
  bool isKeyWindow() const { return key_; }
  bool isVisible() const { return visible_; }
  void resignKey() { key_ = false; }

  PresentationHost& presentationHost() const { return *host_; }
  // Another stack of presentations shared with the declarative layer.
  void setPresentationHost(std::shared_ptr<PresentationHost> host);

  // The root's view and every presented view over it (unless the presentation host draws those).
  DisplayList draw() const;

private:
  Rect frame_;
  EdgeInsets safeArea_;
  std::shared_ptr<ViewController> root_;
  std::shared_ptr<PresentationHost> host_;
  bool key_ = false;
  bool visible_ = false;
};

}  // namespace platform::ui::uikit
