#pragma once

// Indexes of the records table by members of the records' bodies, for the reads whose cost must not grow with
// what a diner has stored: a read that names an index's leading members by equality and takes the rows in the
// order of its last columns walks only the rows it answers, and counts without reading a body. Each member is
// written here once, because a read finds its index only by spelling the member exactly as the index does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/Database.h"
#include "service/Store.h"

namespace standin::record_indexes {

// A member of a record's body ("$.restaurant_id"); nothing for a body that does not parse, so a corrupt record
// breaks no write of it.
std::string member(std::string_view path);

// When a record (an order, a notification, a wallet entry) was made, as its "created" text sorts ("" when it
// does not say).
std::string created();
// Of an order: 1 when it is over (delivered, collected, cancelled, rejected or failed, in any letter case), else 0.
std::string orderFinished();
// Of an order: 1 when it was delivered, else 0.
std::string orderDelivered();
// Of an order: 1 when its placing went through (paid, paid on delivery, or kept from before the service marked
// payments), 0 while it waits for its payment or was given up.
std::string orderCompleted();
// Of a message in a restaurant's chat: 1 while the restaurant's message is unread by the diner, else 0.
std::string messageUnread();
// Of a saved card: 1 unless it was deleted.
std::string cardLive();
// Of a table booking: 1 when it was cancelled or rejected (in any letter case), else 0.
std::string bookingEnded();
// Of a table booking: its day and time as one text ("2026-12-24 07:30 PM"), which sorts as the bookings list
// sorts; it is at or after a day's "YYYY-MM-DD" exactly when the booking's day is.
std::string bookingWhen();
// Of a saved address: 1 while it is in the diner's book (its status 1, or none), else 0.
std::string addressLive();
// Of a payment intent: 1 while it is open (neither succeeded nor canceled), else 0.
std::string intentOpen();

// Makes the indexes the reads above need, where they are missing.
void create(Database& db);

// The newest records of a kind kept in the newest-first indexes (notifications, wallet entries) under `parent`,
// by "created" and then id, at most `limit` of them.
std::vector<Json> newestOf(Store& store, std::string_view kind, std::int64_t parent, std::int64_t limit);

}  // namespace standin::record_indexes
