#pragma once

// Steps with tables that the reservation program tests and the whole-flow tests share.
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/program/AppProcess.h"

namespace yumbora::testing::table_steps {

// From home, Harbour Chippy's menu and its booking form through every step with a real evening slot (today's
// when any is left, else tomorrow's) and `guests` guests (2 to 9), up to the summary before it is sent; `slot`
// is the slot chosen.
void fillInABookingAtHarbourChippy(AppProcess& app, int guests, std::string& slot);

// In my reservations: the booking `id`, waiting for the restaurant, cancelled with `reason` typed into the
// cancellation sheet.
void cancelWithAReason(AppProcess& app, std::int64_t id, const std::string& reason);

// The QR scanner shown the table code in `picture` (Forno Rosso's table 7), the dine-in sheets for that table,
// and the request sent.
void dineInFromATableCode(AppProcess& app, const std::filesystem::path& picture);

}  // namespace yumbora::testing::table_steps
