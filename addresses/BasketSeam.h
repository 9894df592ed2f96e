#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/BasketRecords.h"
#include "models/RestaurantRecords.h"

namespace yumbora {

// What the address area needs of the live basket engine, which plugs itself in at start. Until it does, the
// basket is what is stored under "previous_cart" and "cart_restaurant".
class BasketSeam {
public:
  using Lines = std::vector<std::shared_ptr<UserCartModel>>;
  // Takes a basket restored from the service (its lines and its restaurant, when that was found).
  using RestoredBasketReceiver = std::function<void(const Lines& lines, const std::optional<RestaurantDetailModel>&)>;
  using RestaurantIdSource = std::function<std::optional<std::int64_t>()>;

  static BasketSeam& shared();

  void setRestoredBasketReceiver(RestoredBasketReceiver receiver) { receiver_ = std::move(receiver); }
  void setRestaurantIdSource(RestaurantIdSource source) { restaurantId_ = std::move(source); }

  // Hands a restored basket to the engine, when one is plugged in.
  void loadRestoredBasket(const Lines& lines, const std::optional<RestaurantDetailModel>& restaurant) const;
  // The basket's restaurant: the engine's, else the stored one's id.
  std::optional<std::int64_t> basketRestaurantId() const;

private:
  RestoredBasketReceiver receiver_;
  RestaurantIdSource restaurantId_;
};

}  // namespace yumbora
