#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "models/ListingRecords.h"
#include "platform/foundation/Json.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The restaurant list screen's restaurants: those near the delivery address, of one cuisine when asked.
class RestaurantsListViewModel : public platform::ui::ObservableObject,
                                 public std::enable_shared_from_this<RestaurantsListViewModel> {
public:
  template <class T>
  using Published = platform::ui::Published<T>;

  Published<std::vector<RestaurantDetailModel>> arrOriginalResturats{this};
  Published<std::vector<CuisineModel>> arrCusines{this};
  Published<bool> inProgress{this, false};
  // The favourite ids of the last answer, and how many answers have come.
  Published<std::vector<std::int64_t>> arrFavRestaurant{this};
  Published<int> answers{this, 0};

  // The request's parameters: "postcode", "latitude" and "longitude" of the stored address (empty and 0 without
  // one), "customer_id" while signed in, "cuisine_id" when a cuisine is given.
  static platform::foundation::Json parameters(std::optional<std::int64_t> cuisineId);
  void fetchRestaurants(std::optional<std::int64_t> cuisineId);
  void applyRestaurants(std::optional<RestaurantListModel> record);
};

// What the restaurant list shows, by precedence: its rows, else the spinner while a load runs, else the empty
// state.
enum class RestaurantListContent { rows, spinner, empty };
RestaurantListContent restaurantListContent(bool hasRows, bool inProgress);

// The restaurants a list screen shows: the popular ones of the handed-in list in popular mode, else those the
// view model loaded; narrowed by name (spaces and case ignored; an empty query keeps all).
std::vector<RestaurantDetailModel> listedRestaurants(bool popularMode,
                                                     const std::vector<RestaurantDetailModel>& handedIn,
                                                     const std::vector<RestaurantDetailModel>& loaded,
                                                     const std::string& searchText);

}  // namespace yumbora
