/*
 * Turns a heart tap into a sign-in request or a favourite change.
 */
#include "discovery/FavouriteAction.h"

#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

void favouriteTapped(HomeViewModel& model, std::int64_t restaurantId, const platform::ui::State<bool>& isLogingView) {
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin)) {
    isLogingView.set(true);
    return;
  }
  // One change runs at a time, so taps on other restaurants' hearts are dropped too.
  if (model.favouriteInFlight.get()) return;
  if (model.isFavourite(restaurantId))
    model.removeFavouriteRestaurant(restaurantId);
  else
    model.toggleFavouriteRestaurant(restaurantId);
}

}  // namespace yumbora
