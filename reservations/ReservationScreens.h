#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The table screens: the scanner and its dine-in sheets, the booking form, "Reservation Sent" and the diner's
// reservations.
void addReservationScreens(ScreenDirectory& directory);

}  // namespace yumbora
