#pragma once

#include <string>

#include "platform/ui/uikit/ViewController.h"

namespace yumbora {

// A one-line label, 150 by 35, centred 100 points above the bottom of the controller's view, that starts fading
// 0.1 seconds after it shows and removes itself when the fade of `duration` seconds ends. Main thread only.
void showToast(platform::ui::uikit::ViewController& controller, const std::string& message, double duration);

}  // namespace yumbora
