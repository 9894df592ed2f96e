#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "service/Store.h"

namespace standin {

// What is stored of a diner whose account is deleted: the records that are theirs alone go (bookings,
// messages, notifications, addresses, requests, feedback, cards, wallet entries, favourites); those kept for
// the books (orders, payments) and for a restaurant's page (reviews) lose everything that names them.
// Gives the names of the chat files their removed messages carried, for the caller to remove.
std::vector<std::string> eraseDinerRecords(Store& store, std::int64_t customerId);

}  // namespace standin
