#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/ListingRecords.h"
#include "models/RestaurantRecords.h"
#include "models/ReviewRecords.h"
#include "platform/maps/MapViewRegion.h"
#include "platform/ui/UI.h"
#include "restaurant/OpeningTimeRows.h"

namespace yumbora {

// The names of the known cuisines that a restaurant's "restaurant_cuisine" ids ("1,6" or "1, 6") name, in the
// order of `known`; pieces that are no whole number are skipped.
std::vector<std::string> cuisineNamesOf(const std::string& restaurantCuisine, const std::vector<CuisineModel>& known);

// The web maps address of directions from the chosen delivery address (when it has a position) to the
// restaurant: "http://SITE/?saddr=...&daddr=...".
std::string restaurantDirectionsAddress(const std::string& mapsSite, const RestaurantDetailModel& restaurant);

// A restaurant's information sheet: under a fixed title row, one scrolling column with its reviews, its food
// hygiene rating (when it has one), its place on a map with directions, its cuisines (when any are known) and
// its opening times for delivery or collection. Opened from the menu's information button.
struct BusinessInfoSheetView : platform::ui::View<BusinessInfoSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<bool> isDeliver{true};
  platform::ui::State<bool> isNavigationAllReviews;
  platform::ui::State<RestaurantDetailModel> restanrantData;
  platform::ui::State<std::vector<ReviewModel>> arrReivews;
  // Why the reviews could not load; empty once they have.
  std::string reviewsLoadFailure;
  platform::ui::State<std::vector<std::string>> cuisinesList;
  std::vector<CuisineModel> arrCusiness;
  platform::ui::State<bool> isLoading;
  platform::ui::State<std::int64_t> index;
  platform::ui::State<double> offset;
  platform::ui::State<OpeningTimeRows> rows;
  platform::ui::State<platform::maps::CoordinateRegion> region;
  double width;

  BusinessInfoSheetView(RestaurantDetailModel restaurant, std::vector<ReviewModel> reviews,
                        std::vector<CuisineModel> cuisines, std::string reviewsLoadFailure = {});

  platform::ui::AnyView body() const;

  // The sheet's actions, on its state: the cuisines and weekday rows worked out as it comes on screen, and the
  // rows filled from the timing set the Delivery / Collection switch chooses: the restaurant's own weekday times
  // for delivery, those of its collection timing for collection (each ends by colouring the rows).
  void onSheetAppear() const;
  void setOpeningTimes() const;
  void setDeliveryTimes() const;
  void setCollectionTimes() const;
  void chooseDelivery(bool deliver) const;
  void swipe(double translationX) const;

private:
  platform::ui::AnyView titleBar() const;
  platform::ui::AnyView reviewsSection() const;
  platform::ui::AnyView hygieneSection() const;
  platform::ui::AnyView locationSection() const;
  platform::ui::AnyView cuisinesSection() const;
  platform::ui::AnyView openingTimesSection() const;
  platform::ui::AnyView weekdayPage(const std::string& name) const;
};

}  // namespace yumbora
