#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/Store.h"

namespace standin::free_products {

// What a basket earns from a restaurant's "selective products" offer: up to `allowance` items, in any mix, of
// the listed products, free.
struct Grant {
  std::int64_t offerId = 0;
  std::int64_t allowance = 0;
  std::vector<std::int64_t> productIds;
};

// The first such offer of the restaurant that is live on `day` (none: a day no offer of a weekday or of dates
// takes) for this service and whose purchase price the paid subtotal reaches.
std::optional<Grant> earnedGrant(Store& store, std::int64_t restaurantId, double paidSubTotal,
                                 std::optional<std::chrono::sys_days> day, bool delivery);

// The products the diner may choose, as basket lines at no cost, each with the allowance as its quantity.
Json eligibleLines(Store& store, const Grant& grant, std::int64_t restaurantId);

// "90125,90126" or 90125 as product ids; nothing else reads as one.
std::vector<std::int64_t> productIdsOf(const Json& offerId);

}  // namespace standin::free_products
