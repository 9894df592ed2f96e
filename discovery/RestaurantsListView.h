/*
 * Declares the restaurant list screen, whose constructor values fix what it lists while its states
 * and view models hold what changes. The popular flag decides which catalogue and search prompt
 * are used, and is passed on when the rows are chosen. Favourite ids start from the constructor
 * and are then kept in the home view model.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "discovery/HomeViewModel.h"
#include "discovery/RestaurantsListViewModel.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/state/State.h"
#include "platform/ui/state/StateObject.h"

namespace yumbora {

// Restaurants as cards under a title, narrowed by name as the diner types: those of one cuisine near the
// delivery address, or the popular ones handed in.
struct RestaurantsListView : platform::ui::View<RestaurantsListView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  // Bound to the search field and read again whenever the rows are worked out.
  platform::ui::State<std::string> searchText{std::string()};
  std::string navigationTitle;
  bool isPopularRestarant = false;
  bool isNavigationBarHidden = false;
  std::vector<RestaurantDetailModel> restuarantDetails;
  std::vector<CuisineModel> arrCusiness;
  // Starting ids only: they are used when homeVm holds none, and each answer of viewModel replaces
  // what homeVm has.
  std::vector<std::int64_t> arrFavRestaurant;
  // Empty when the list is not tied to one cuisine.
  std::optional<CuisineModel> selectedCusines;
  platform::ui::StateObject<RestaurantsListViewModel> viewModel{
      [] { return std::make_shared<RestaurantsListViewModel>(); }};
  // Supplies the hearts' ids, the id of a change still in flight and the error text for the alert.
  platform::ui::StateObject<HomeViewModel> homeVm{[] { return HomeViewModel::make(); }};
  // While true, the sign-in screen covers this one.
  platform::ui::State<bool> isLogingView{false};

  RestaurantsListView(std::string navigationTitle, bool isPopularRestarant, bool isNavigationBarHidden,
                      std::vector<RestaurantDetailModel> restuarantDetails, std::vector<CuisineModel> arrCusiness,
                      std::vector<std::int64_t> arrFavRestaurant, std::optional<CuisineModel> selectedCusines)
      : navigationTitle(std::move(navigationTitle)),
        isPopularRestarant(isPopularRestarant),
        isNavigationBarHidden(isNavigationBarHidden),
        restuarantDetails(std::move(restuarantDetails)),
        arrCusiness(std::move(arrCusiness)),
        arrFavRestaurant(std::move(arrFavRestaurant)),
        selectedCusines(std::move(selectedCusines)) {}

  std::vector<RestaurantDetailModel> filteredRestaurants() const;
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
