#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "models/BasketRecords.h"
#include "models/LastOrderModel.h"
#include "models/ListingRecords.h"
#include "models/OrderRecords.h"
#include "models/ReservationRecords.h"
#include "models/RestaurantFilters.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// How the last load of the nearby restaurants went: the screens tell waiting, an empty answer and a failure
// apart.
enum class NearbyLoad { loading, loaded, failed };

// The state behind restaurant discovery: the restaurants, cuisines, banners and favourite ids near a place,
// the diner's favourites, whether a basket exists, the last order, and the sort and filter choices with the
// list they leave. Every screen makes its own (HomeViewModel::make); answers change it on the main queue only.
class HomeViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<HomeViewModel> {
public:
  template <class T>
  using Published = platform::ui::Published<T>;

  Published<std::vector<CuisineModel>> arrCusines{this};
  Published<std::vector<RestaurantDetailModel>> arrOriginalResturats{this};
  Published<std::vector<BannerModel>> arrBanners{this};
  Published<std::vector<RestaurantDetailModel>> arrFilterRestaurant{this};
  // Not announced: the screens read it at their next redraw.
  OrderModel lastOrderDetail;
  // The favourite restaurant ids, each once.
  Published<std::vector<std::int64_t>> arrFavRestaurant{this};
  Published<bool> showError{this, false};
  Published<std::string> errorMessage{this};
  Published<bool> inProgress{this, true};
  Published<std::vector<FavoriteRestaurantModel>> arrRestaurantList{this};
  Published<bool> isFavourites{this, false};
  Published<bool> isCartAdded{this, false};
  Published<std::string> selectSort{this};
  Published<double> selectDistanc{this, 0.0};
  Published<double> selectRating{this, 0.0};
  Published<std::vector<std::string>> selectFilter{this};
  Published<std::set<std::int64_t>> arrSelectedCusines{this};
  Published<bool> isRefreshing{this, false};
  Published<NearbyLoad> nearbyLoad{this, NearbyLoad::loading};
  // The favourites list has been answered at least once since it was last asked for.
  Published<bool> favouritesLoading{this, false};
  // Why the favourites could not load; empty once they have.
  Published<std::string> favouritesLoadFailure{this};
  // The restaurant whose favourite change is waiting for its answer (its heart is not tappable meanwhile).
  Published<std::optional<std::int64_t>> favouriteInFlight{this};

  // A new view model that has already asked whether the diner has a basket.
  static std::shared_ptr<HomeViewModel> make();
  // Without the basket check (tests, previews).
  HomeViewModel() = default;

  void fetchNearbyRestaurants(const std::string& postcode, double latitude, double longitude,
                              std::optional<std::int64_t> cuisineId = std::nullopt);
  // The nearby restaurants of the stored delivery address; false when none is stored.
  bool fetchNearbyForSelectedAddress();
  void applySortAndFilter();
  void fetchFavouriteRestaurants();
  // Makes the restaurant a favourite, or stops it being one, by whether its id is a favourite now.
  void toggleFavouriteRestaurant(const RestaurantDetailModel& restaurant) { toggleFavouriteRestaurant(restaurant.id); }
  void removeFavouriteRestaurant(const RestaurantDetailModel& restaurant) { removeFavouriteRestaurant(restaurant.id); }
  // By the restaurant's id alone, which is all a change sends.
  void toggleFavouriteRestaurant(std::int64_t restaurantId);
  void removeFavouriteRestaurant(std::int64_t restaurantId);
  void fetchCart();
  void fetchLastOrder();

  RestaurantChoices choices() const;
  bool isFavourite(std::int64_t restaurantId) const;
  // The popular restaurants: those of the answer marked new, whatever is chosen.
  std::vector<RestaurantDetailModel> popularRestaurants() const;

  // The answer steps, run on the main queue.
  void applyNearbyRestaurants(std::optional<RestaurantListModel> record);
  void applyFavouriteRestaurants(std::optional<std::vector<FavoriteRestaurantModel>> list);
  void applyFavouriteChange(const std::string& message, std::optional<FavoriteRestaurantModel> record,
                            std::int64_t restaurantId, bool wanted);
  void applyCart(bool answered);
  void applyLastOrder(std::optional<LastOrderModel> record);

private:
  void sendFavouriteChange(std::int64_t restaurantId, bool wanted);
};

}  // namespace yumbora
