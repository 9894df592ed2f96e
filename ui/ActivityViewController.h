#pragma once

#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/uikit/ActivityViewController.h"
#include "platform/ui/uikit/Representable.h"

namespace yumbora {

// Shows the system share sheet for `items`, usually as a sheet's content. The source view, rectangle and arrow
// directions matter only where the sheet shows as a popover (never on a phone screen).
struct ActivityViewController : platform::ui::uikit::ViewControllerRepresentable<ActivityViewController> {
  std::vector<std::any> items;
  std::optional<std::vector<platform::ui::uikit::ActivityType>> excludedActivityTypes;
  // Not owned, as the platform's popover holds its source view.
  platform::ui::uikit::View* sourceView;
  std::optional<platform::ui::Rect> sourceRect;
  platform::ui::uikit::PopoverArrowDirection permittedArrowDirections;

  explicit ActivityViewController(
      std::vector<std::any> items,
      std::optional<std::vector<platform::ui::uikit::ActivityType>> excludedActivityTypes = std::nullopt,
      platform::ui::uikit::View* sourceView = nullptr, std::optional<platform::ui::Rect> sourceRect = std::nullopt,
      platform::ui::uikit::PopoverArrowDirection permittedArrowDirections =
          platform::ui::uikit::PopoverArrowDirection::any)
      : items(std::move(items)),
        excludedActivityTypes(std::move(excludedActivityTypes)),
        sourceView(sourceView),
        sourceRect(sourceRect),
        permittedArrowDirections(permittedArrowDirections) {}

  std::shared_ptr<platform::ui::uikit::ActivityViewController> makeUIViewController(Context& context) const;
  void updateUIViewController(platform::ui::uikit::ActivityViewController& controller, Context& context) const;
};

}  // namespace yumbora
