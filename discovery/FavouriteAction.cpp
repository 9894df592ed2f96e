#include "discovery/FavouriteAction.h"

#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

void favouriteTapped(HomeViewModel& model, const RestaurantDetailModel& restaurant,
                     const platform::ui::State<bool>& isLogingView) {
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) {
    isLogingView.set(true);
    return;
  }
  if (model.favouriteInFlight.get()) return;
  if (model.isFavourite(restaurant.id))
    model.removeFavouriteRestaurant(restaurant);
  else
    model.toggleFavouriteRestaurant(restaurant);
}

}  // namespace yumbora
