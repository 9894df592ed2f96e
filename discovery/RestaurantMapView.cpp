/*
 * Draws restaurants as pins on a map and handles picking, zooming and directions. A pin's tap
 * writes its restaurant to the selection binding; when body runs with that pick, it adds the name
 * label and the directions button. The zoom buttons change two states together, the zoom level and
 * the map region. Directions use the picked restaurant and the diner's stored position, and leave
 * through the external opener.
 */
#include "discovery/RestaurantMapView.h"

#include "platform/foundation/Log.h"
#include "platform/maps/MapView.h"
#include "platform/services/ExternalOpener.h"
#include "platform/ui/UI.h"
#include "ui/Buttons.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

std::vector<RestaurantDetailModel> shownOnMap(const std::optional<std::vector<RestaurantDetailModel>>& restaurants,
                                              const std::optional<RestaurantDetailModel>& single) {
  if (restaurants && !restaurants->empty()) return *restaurants;
  if (single) return {*single};
  return {};
}

// Steps a copy of the zoom and writes it back, then gives the same level to the region, so that
// buttons and map agree. From 0.05 the steps are 0.025, 0.0125 and 0.00625; the last is below the
// 0.01 limit, so body disables the button there.
void MapView::zoomIn() const {
  MapZoom zoom = mapZooming.get();
  zoom.zoomIn();
  mapZooming.set(zoom);
  mapRegion.set(platform::maps::withSpan(mapRegion.get(), zoom.level));
}

// From 0.05 the steps run 0.1, 0.2, 0.4, 0.8 and 1.6, where the 1.0 limit stops the next one.
void MapView::zoomOut() const {
  MapZoom zoom = mapZooming.get();
  zoom.zoomOut();
  mapZooming.set(zoom);
  mapRegion.set(platform::maps::withSpan(mapRegion.get(), zoom.level));
}

void MapView::openDirections() const {
  auto picked = selectedRestaurant.get();
  // The button is only built with a pick, but the binding is read afresh at the tap and may have
  // been cleared by then.
  if (!picked) return;
  platform::foundation::logLine(picked->latitude + " " + picked->longlitude + " " + picked->address);
  auto& opener = platform::services::ExternalOpener::shared();
  opener.open(directionsAddress(opener.mapsSite(), dinerCoordinate(), *picked));
}

AnyView MapView::body() const {
  // The button closures run after body has returned, so they hold a copy of the view instead of a
  // pointer to it.
  const MapView self = *this;
  auto selection = selectedRestaurant;
  const auto picked = selection.get();
  std::vector<platform::maps::MapAnnotation> pins;
  for (const auto& restaurant : shownOnMap(restaurantDetails, singleRestaurantDetail)) {
    auto at = restaurantCoordinate(restaurant);
    // A pin without a readable place is left out rather than drawn in the ocean.
    if (!at) continue;
    // The tap stores the whole restaurant, since openDirections later needs its address and
    // coordinates.
    std::vector<AnyView> layers{AnyView(Button(Image("ic_home_location")
                                                   .resizable()
                                                   .renderingMode(RenderingMode::Template)
                                                   .foregroundColor(theme::mainColor())
                                                   .frame(20, 25),
                                               [selection, restaurant] { selection.set(restaurant); }))
                                    .frame(30, 30)
                                    .accessibilityIdentifier("map.pin." + std::to_string(restaurant.id))};
    platform::maps::MapAnnotation pin{std::to_string(restaurant.id), *at,
                                      ZStack({.alignment = alignment::top}, layers)};
    // The picked pin's name sits just above the pin, or below it near the map's top edge.
    if (picked && picked->id == restaurant.id) {
      // The label lets taps through, so it does not block a pin lying beneath it.
      pin.label =
          AnyView(TextX{.text = restaurant.restaurantName, .textColor = theme::textColor(), .font = theme::regular(10)})
              .frame(100, 30)
              .background(colors::white)
              .clipShape(RoundedRectangle(5, CornerStyle::Continuous))
              .allowsHitTesting(false)
              .accessibilityIdentifier("map.name");
      // Keep this equal to the label's frame above, as the map is told the size separately.
      pin.labelSize = {100, 30};
      pin.labelGap = 15;
    }
    pins.push_back(std::move(pin));
  }
  std::vector<AnyView> controls{AnyView(RoundedButton{.imageName = {"ic_increes"},
                                                      .backgroundColor = theme::backgroundColor(),
                                                      .size = 30,
                                                      .buttonPressed = [self] { self.zoomIn(); }})
                                    .accessibilityIdentifier("map.zoomIn")
                                    .disabled(!mapZooming->canZoomIn()),
                                AnyView(RoundedButton{.imageName = {"ic_decress"},
                                                      .backgroundColor = theme::backgroundColor(),
                                                      .size = 30,
                                                      .buttonPressed = [self] { self.zoomOut(); }})
                                    .accessibilityIdentifier("map.zoomOut")
                                    .disabled(!mapZooming->canZoomOut())};
  if (picked)
    controls.push_back(AnyView(Button(Image::systemName("arrow.triangle.turn.up.right.diamond.fill")
                                          .resizable()
                                          .renderingMode(RenderingMode::Template)
                                          .foregroundColor(colors::black)
                                          .frame(25, 25),
                                      [self] { self.openDirections(); }))
                           .accessibilityIdentifier("map.directions"));
  // The map is bound to the same region state that the zoom buttons write.
  return AnyView(platform::maps::Map(mapRegion.binding(), std::move(pins)))
      .overlay(VStack({.alignment = Center, .spacing = 5}, controls).padding(EdgeInsets{0, 0, 10, 10}),
               alignment::bottomTrailing)
      .accessibilityIdentifier("MapView");
}

}  // namespace yumbora
