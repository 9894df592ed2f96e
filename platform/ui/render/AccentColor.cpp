/*
 * Looks the colour up on each call, so a newly installed catalogue takes effect.
 */
#include "platform/ui/render/AccentColor.h"

#include "platform/ui/render/AssetCatalog.h"

namespace platform::ui {

Color accentColor() { return AssetCatalog::current().color("AccentColor").value_or(colors::accent); }

}  // namespace platform::ui
