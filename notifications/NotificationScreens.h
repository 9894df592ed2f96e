#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The notifications centre (home's bell) and the notification preferences (the settings' "Notification").
void addNotificationScreens(ScreenDirectory& directory);

}  // namespace yumbora
