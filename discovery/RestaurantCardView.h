#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "models/ListingRecords.h"
#include "platform/ui/core/AnyView.h"

namespace yumbora {

// One restaurant as a card: picture with the offer marquee, heart and open state, then name, rating, cuisines,
// time, distance and minimum order. It holds no view model and sends nothing: the heart calls `linkBtnAction`
// and the builder adds its own tap.
struct RestaurantCardView : platform::ui::View<RestaurantCardView> {
  RestaurantDetailModel restuarantDetails;
  std::vector<std::int64_t> arrFavRestaurant;
  std::vector<CuisineModel> arrCusiness;
  std::function<void()> linkBtnAction{};
  // While a favourite change of this restaurant waits for its answer the heart takes no taps.
  bool heartBusy = false;

  platform::ui::AnyView body() const;

  // The card's texts.
  static std::string ratingText(double rating);
  static std::string timeText(const std::string& estimate);
  static std::string distanceLine(double miles);
  static std::string minimumOrderText(double minimum);
  static std::string statusLine(const std::string& currentStatus);
  // The names of the restaurant's cuisines, in the catalogue's order.
  static std::vector<std::string> cuisineNames(const RestaurantDetailModel& restaurant,
                                               const std::vector<CuisineModel>& catalogue);
};

}  // namespace yumbora
