/*
 * Bridges the gate controllers into declarative views by loading each from the storyboard "Cart".
 * The update prompt also gets its close action here, bound to the popup model in the environment.
 */
#include "app/GateScreens.h"

#include "app/GateControllers.h"
#include "app/RootPopupViewModel.h"
#include "platform/ui/uikit/Storyboard.h"

namespace yumbora {

using platform::ui::uikit::Storyboard;
using platform::ui::uikit::ViewController;

namespace {

// Registers the scenes first, so the bridges work in whatever order they are made. A missing
// storyboard or scene throws at once instead of returning a null controller.
template <class Controller>
std::shared_ptr<Controller> instantiateCartScene(const std::string& identifier) {
  registerGateScenes();
  auto storyboard = Storyboard::named("Cart");
  auto controller = storyboard ? storyboard->instantiate<Controller>(identifier) : nullptr;
  if (!controller) throw std::logic_error("The storyboard \"Cart\" has no scene " + identifier);
  return controller;
}

}  // namespace

std::shared_ptr<ViewController> NoInternetView::makeUIViewController(Context&) const {
  return instantiateCartScene<NoInternetVC>("NoInternetVC");
}

std::shared_ptr<ViewController> MaintenanceView::makeUIViewController(Context&) const {
  return instantiateCartScene<UnderMaintenanceVC>("UnderMaintenanceVC");
}

std::shared_ptr<ViewController> ForceUpdateView::makeUIViewController(Context&) const {
  return instantiateCartScene<ForceFullyUpdateVC>("ForceFullyUpdateVC");
}

std::shared_ptr<ViewController> InAppUpdateView::makeUIViewController(Context& context) const {
  auto controller = instantiateCartScene<UpdateAppAlertVC>("UpdateAppAlertVC");
  // Without the model the close button would have nothing to clear, so its absence is an error
  // when the screen is made.
  auto gates = context.environment.template object<RootPopupViewModel>();
  if (!gates) throw std::logic_error("InAppUpdateView needs a RootPopupViewModel in its environment");
  controller->backAction = [gates] { gates->isInAppUpdate = false; };
  return controller;
}

}  // namespace yumbora
