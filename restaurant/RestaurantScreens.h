#pragma once

namespace yumbora {

class ScreenDirectory;

// Adds the restaurant menu screens to the app's screen directory.
void addRestaurantScreens(ScreenDirectory& directory);

}  // namespace yumbora
