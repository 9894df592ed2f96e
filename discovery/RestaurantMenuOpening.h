#pragma once

#include <functional>
#include <memory>

#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"

namespace yumbora {

// A tap on a restaurant's card at home or in Explore: opens the restaurant's menu with the cuisines the home
// view model holds at the tap. It keeps only the restaurant's id, distance and delivery charge.
std::function<void()> restaurantMenuOpening(std::shared_ptr<HomeViewModel> model,
                                            std::shared_ptr<Coordinator> navigation,
                                            const RestaurantDetailModel& restaurant);

}  // namespace yumbora
