#pragma once

#include <string>

namespace yumbora {

// Whether the navigation stacks' edge swipe may go back. Main thread only.
inline bool isBackSwipeEnabled = true;

// The screen on top among "TrackOrder", "OrderReceipt", "RestaurantChat" and "AdminChat", or empty. Each of
// those screens writes its name when it comes on screen and empties it when it leaves. Main thread only.
inline std::string activeScreenName;

// The tab identifiers, also the names of the tabs' icon images.
namespace TabId {
inline constexpr const char* home = "ic_addresshome1";
inline constexpr const char* search = "ic_tabsearch";
inline constexpr const char* basket = "ic_tabbasket";
inline constexpr const char* account = "ic_tabuser";
}  // namespace TabId

}  // namespace yumbora
