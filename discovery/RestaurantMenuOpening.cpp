/*
 * Makes the tap action for a restaurant: a closure that pushes the menu page, filled from values
 * copied now and from cuisines read when it runs.
 */
#include "discovery/RestaurantMenuOpening.h"

#include "models/RestaurantFilters.h"

namespace yumbora {

std::function<void()> restaurantMenuOpening(std::shared_ptr<HomeViewModel> model,
                                            std::shared_ptr<Coordinator> navigation,
                                            const RestaurantDetailModel& restaurant) {
  // The captured shared pointers keep the view model and the coordinator alive as long as the
  // closure exists.
  return [model = std::move(model), navigation = std::move(navigation), id = restaurant.id,
          distance = restaurant.distance, charge = restaurant.deliveryCharges] {
    navigation->push(Page::exploremenu({.id = id,
                                        .distance = distanceText(distance),
                                        .deliveryCharge = charge,
                                        .arrCusiness = model->arrCusines.get(),
                                        .isFromLoadMore = false}));
  };
}

}  // namespace yumbora
