#pragma once

// A plain view controller standing for a storyboard screen, shown inside a declarative view; the test keeps
// the controller it made.
#include <memory>

#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora::testing {

struct ScreenBridge : platform::ui::uikit::ViewControllerRepresentable<ScreenBridge> {
  explicit ScreenBridge(std::shared_ptr<platform::ui::uikit::ViewController>* m) : made(m) {}
  std::shared_ptr<platform::ui::uikit::ViewController>* made;
  std::shared_ptr<platform::ui::uikit::ViewController> makeUIViewController(Context&) const {
    *made = std::make_shared<platform::ui::uikit::ViewController>();
    return *made;
  }
  void updateUIViewController(platform::ui::uikit::ViewController&, Context&) const {}
};

}  // namespace yumbora::testing
