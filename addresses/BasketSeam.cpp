/*
 * Forwards restored baskets to the engine and resolves the basket's restaurant id.
 */
#include "addresses/BasketSeam.h"

#include "network/StoredValues.h"

namespace yumbora {

BasketSeam& BasketSeam::shared() {
  static BasketSeam seam;
  return seam;
}

void BasketSeam::loadRestoredBasket(const Lines& lines, const std::optional<RestaurantDetailModel>& restaurant) const {
  if (receiver_) receiver_(lines, restaurant);
}

std::optional<std::int64_t> BasketSeam::basketRestaurantId() const {
  // An installed source has the last word: even its nullopt is returned without trying the stored
  // restaurant.
  if (restaurantId_) return restaurantId_();
  auto restaurant = StoredValues::cartRestaurant();
  if (!restaurant || restaurant->id == 0) return std::nullopt;
  return restaurant->id;
}

}  // namespace yumbora
