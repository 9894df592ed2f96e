#pragma once

#include <functional>
#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

// The one-button message laid over a whole screen (an item's full description, a sheet's long text): a
// `CustomAlert` on a clear cover, its button closing it before it runs `action`.
platform::ui::AnyView customAlertCover(platform::ui::Binding<bool> isPresented, std::string actionTextKey,
                                       std::function<void()> action, std::function<platform::ui::AnyView()> title,
                                       std::function<platform::ui::AnyView()> message);

// Attaches that cover to `view`, shown while `isPresented` is true, with animations disabled while it is.
platform::ui::AnyView attachCustomAlertCover(const platform::ui::AnyView& view, platform::ui::Binding<bool> isPresented,
                                             std::function<platform::ui::AnyView()> content);

}  // namespace yumbora
