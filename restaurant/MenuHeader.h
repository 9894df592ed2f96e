#pragma once

#include <functional>

#include "models/RestaurantRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// What the buttons of the menu's header and of its compact top bar do.
struct MenuHeaderActions {
  std::function<void()> back;
  std::function<void()> favourite;
  std::function<void()> search;
  std::function<void()> reserve;
};

// The cover sits this high at the top of the menu's content.
inline constexpr double kMenuCoverHeight = 300;

// The compact top bar shows once the cover's top edge is more than 400 points above the top of the screen.
bool menuTopBarShows(double coverTop);
// How far below the top of the screen a top bar starts: 15 points without a top safe area, else the inset and 5.
double menuTopBarMargin(double topSafeAreaInset);
// The badge over the cover: "Currently Closed", "Taking pre-orders" or nothing.
std::string menuStatusBadgeText(const RestaurantDetailModel& restaurant);

// The cover (the first promotion picture under a veil, with back, heart and search, and the status badge) and
// the logo row (the logo disc and "Make a reservation") that overlaps the cover's lower edge.
platform::ui::AnyView menuHeader(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions,
                                 double topSafeAreaInset);
// The one-line bar that stays at the top while the cover is scrolled away: back, name, heart and search.
platform::ui::AnyView menuTopBar(const RestaurantDetailModel& restaurant, const MenuHeaderActions& actions);

// Calls `moved` with the cover's top edge in screen coordinates after every layout that moved it.
platform::ui::AnyView onMenuCoverMoved(const platform::ui::AnyView& view, std::function<void(double)> moved);

}  // namespace yumbora
