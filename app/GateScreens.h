#pragma once

#include <memory>

#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// The bridges of the four gate screens of the storyboard "Cart". Each loads its scene when made; updating
// does nothing.
struct NoInternetView : platform::ui::uikit::ViewControllerRepresentable<NoInternetView> {
  std::shared_ptr<platform::ui::uikit::ViewController> makeUIViewController(Context&) const;
  void updateUIViewController(platform::ui::uikit::ViewController&, Context&) const {}
};

struct MaintenanceView : platform::ui::uikit::ViewControllerRepresentable<MaintenanceView> {
  std::shared_ptr<platform::ui::uikit::ViewController> makeUIViewController(Context&) const;
  void updateUIViewController(platform::ui::uikit::ViewController&, Context&) const {}
};

struct ForceUpdateView : platform::ui::uikit::ViewControllerRepresentable<ForceUpdateView> {
  std::shared_ptr<platform::ui::uikit::ViewController> makeUIViewController(Context&) const;
  void updateUIViewController(platform::ui::uikit::ViewController&, Context&) const {}
};

// Its close action clears `isInAppUpdate` of the environment's RootPopupViewModel.
struct InAppUpdateView : platform::ui::uikit::ViewControllerRepresentable<InAppUpdateView> {
  std::shared_ptr<platform::ui::uikit::ViewController> makeUIViewController(Context& context) const;
  void updateUIViewController(platform::ui::uikit::ViewController&, Context&) const {}
};

}  // namespace yumbora
