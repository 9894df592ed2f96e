#pragma once

// The diner's account data: orders, dine-in orders, reviews, cards, bookings, wallet, referrals, rewards,
// help topics and FAQs. registerAccountDataEndpoints (ServiceContext.h) adds every family below.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/Call.h"
#include "service/Router.h"
#include "service/ServiceContext.h"

namespace standin {

void registerOrderHistoryEndpoints(Router& router, ServiceContext& context);
void registerBookingEndpoints(Router& router, ServiceContext& context);
void registerSavedCardEndpoints(Router& router, ServiceContext& context);
void registerWalletEndpoints(Router& router, ServiceContext& context);
void registerHelpEndpoints(Router& router, ServiceContext& context);

namespace account_data {

// The page a list request asks for: "page" (from 1) and "per_page" (1 to 100, 20 when not given). A value
// that is not a positive number gives the default.
struct PageRequest {
  std::int64_t page = 1;
  std::int64_t perPage = 20;
};
PageRequest pageRequest(const Call& call);

// {"id", "data": the page's rows, "total", "current_page", "per_page", "last_page"}.
Json pageEnvelope(std::vector<Json> rows, const PageRequest& page);
// The same for a page read on its own, of a list of `total` rows.
Json pageEnvelopeOf(std::vector<Json> pageRows, std::int64_t total, const PageRequest& page);
// Whether the page lies within a list of `total` rows (one past its end answers empty); a page far beyond it
// is not read, nor its first row's place worked out.
bool pageWithin(std::int64_t total, const PageRequest& page);

// The next free id of a kind of record.
std::int64_t nextRecordId(Store& store, std::string_view kind);

// A time as the service writes it: "YYYY-MM-DD HH:MM:SS", UTC.
std::string timestampText(std::int64_t seconds);
// A day as "YYYY-MM-DD", UTC.
std::string dateText(std::int64_t seconds);

// Orders and bookings are listed newest first; ties by id, newest first.
void sortNewestFirst(std::vector<Json>& rows, const char* timeKey);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace account_data

}  // namespace standin
