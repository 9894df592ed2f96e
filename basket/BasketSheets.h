#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// Presents `screen` over `presenter` in a hosting controller of `style`, animated, sharing `environment`.
// Returns the hosting controller.
std::shared_ptr<platform::ui::uikit::HostingController> presentBasketSheet(
    platform::ui::uikit::ViewController& presenter, platform::ui::AnyView screen,
    const platform::ui::EnvironmentValues& environment,
    platform::ui::uikit::ModalPresentationStyle style = platform::ui::uikit::ModalPresentationStyle::FormSheet);

// An alert with one "OK" that only closes it, presented by `presenter`, animated.
void presentBasketAlert(platform::ui::uikit::ViewController& presenter, const std::string& title,
                        const std::string& message);

}  // namespace yumbora
