#pragma once

#include <cstdint>
#include <vector>

#include "service/Store.h"

namespace standin {

// A customer's favourite restaurants, in the order they were chosen.
std::vector<std::int64_t> favouriteRestaurantIds(Store& store, std::int64_t customer);
// Makes a restaurant a favourite or not; doing it twice changes nothing more.
void setFavouriteRestaurant(Store& store, std::int64_t customer, std::int64_t restaurant, bool favourite);

}  // namespace standin
