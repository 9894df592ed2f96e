#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// Fills the diners' account data from the seed folder's account_*.json files (orders with their reviews,
// bookings, dine-in orders, wallet history, referrals, help topics, FAQs and the loyalty totals).
// Runs inside the seeding transaction; a file that is missing is skipped, one that is not JSON throws.
// Booking days are kept in the files as days from the day of seeding, so upcoming bookings stay upcoming.
void seedAccountData(Store& store, const std::filesystem::path& folder);

}  // namespace standin
