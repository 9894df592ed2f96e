#pragma once

#include <vector>

#include "app/Coordinator.h"
#include "discovery/ContentViewModel.h"
#include "models/ListingRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// The restaurants and cuisines whose names hold the search (spaces and case ignored); an empty search finds
// nothing.
std::vector<RestaurantDetailModel> restaurantsMatching(const std::vector<RestaurantDetailModel>& restaurants,
                                                       const std::string& searchText);
std::vector<CuisineModel> cuisinesNamed(const std::vector<CuisineModel>& cuisines, const std::string& searchText);
// "Rated 4.0 with 12 reviews".
std::string ratingLine(const RestaurantDetailModel& restaurant);

// Search of the restaurants and cuisines handed in, on the device: results as rows, the recent searches and
// popular cuisines while the field is empty, and a nothing-found state.
struct SearchUserPostCodeView : platform::ui::View<SearchUserPostCodeView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::StateObject<ContentViewModel> viewModel{[] { return std::make_shared<ContentViewModel>(); }};
  std::vector<CuisineModel> arrCuisiness;
  std::vector<RestaurantDetailModel> arrRestaurant;

  SearchUserPostCodeView(std::vector<CuisineModel> arrCuisiness, std::vector<RestaurantDetailModel> arrRestaurant)
      : arrCuisiness(std::move(arrCuisiness)), arrRestaurant(std::move(arrRestaurant)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
