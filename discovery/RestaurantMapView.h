#pragma once

#include <optional>
#include <vector>

#include "discovery/MapDirections.h"
#include "models/RestaurantRecords.h"
#include "platform/maps/MapViewRegion.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"

namespace yumbora {

// The restaurants a map shows: the list when it holds any, else the single one, else none.
std::vector<RestaurantDetailModel> shownOnMap(const std::optional<std::vector<RestaurantDetailModel>>& restaurants,
                                              const std::optional<RestaurantDetailModel>& single);

// The restaurant map of the explore screen, tracking, the receipt and the info sheet: one pin per restaurant
// (a tap picks it and shows its name), two zoom buttons, and directions to the picked restaurant.
struct MapView : platform::ui::View<MapView> {
  platform::ui::State<platform::maps::CoordinateRegion> mapRegion;
  std::optional<std::vector<RestaurantDetailModel>> restaurantDetails;
  std::optional<RestaurantDetailModel> singleRestaurantDetail;
  platform::ui::Binding<std::optional<RestaurantDetailModel>> selectedRestaurant;
  platform::ui::State<MapZoom> mapZooming{MapZoom{}};

  MapView(platform::maps::CoordinateRegion mapRegion,
          std::optional<std::vector<RestaurantDetailModel>> restaurantDetails,
          std::optional<RestaurantDetailModel> singleRestaurantDetail,
          platform::ui::Binding<std::optional<RestaurantDetailModel>> selectedRestaurant)
      : mapRegion(mapRegion),
        restaurantDetails(std::move(restaurantDetails)),
        singleRestaurantDetail(std::move(singleRestaurantDetail)),
        selectedRestaurant(std::move(selectedRestaurant)) {}

  platform::ui::AnyView body() const;
  void zoomIn() const;
  void zoomOut() const;
  // Opens the directions to the picked restaurant through the app's outside-address opener.
  void openDirections() const;
};

}  // namespace yumbora
