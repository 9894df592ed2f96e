#pragma once

#include <functional>
#include <string>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace yumbora {

// Shows the app's custom alert over `view` as a full-screen cover with a clear background that comes up without
// sliding in, while `isPresented` holds. "Cancel" closes it; the action button closes it and then runs `action`.
platform::ui::AnyView customAlertCover(const platform::ui::AnyView& view, std::string titleKey,
                                       platform::ui::Binding<bool> isPresented,
                                       platform::ui::Binding<std::string> image, std::string actionTextKey,
                                       std::function<void()> action, std::function<platform::ui::AnyView()> message);

}  // namespace yumbora
