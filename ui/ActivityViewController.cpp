#include "ui/ActivityViewController.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;

std::shared_ptr<uikit::ActivityViewController> ActivityViewController::makeUIViewController(Context& context) const {
  auto controller = std::make_shared<uikit::ActivityViewController>(items);
  controller->setExcludedActivityTypes(excludedActivityTypes);
  // Shown as a declarative sheet's content, the share sheet closes that sheet when the person is done.
  controller->setEnclosingDismiss(context.environment.dismiss);
  return controller;
}

void ActivityViewController::updateUIViewController(uikit::ActivityViewController& controller, Context&) const {
  auto* popover = controller.popoverPresentationController();
  if (sourceView && popover) popover->sourceView = sourceView;
  if (sourceRect && popover) popover->sourceRect = *sourceRect;
  if (popover) popover->permittedArrowDirections = permittedArrowDirections;
}

}  // namespace yumbora
