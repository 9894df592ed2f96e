#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/maps/MapViewRegion.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/State.h"

namespace platform::maps {

// One thing shown on the map: its content is drawn with its centre on the coordinate, and the map keys it by
// `id` (so its state survives a redraw while the id stays).
struct MapAnnotation {
  std::string id;
  Coordinate coordinate;
  ui::AnyView content;
  // A label (when `labelSize` is not empty) shown `labelGap` points above the coordinate, over every annotation. The
  // map keeps it whole inside its edges: it goes below the coordinate where there is no room above, and slides sideways
  // at the left and right edges.
  ui::AnyView label{};
  ui::Size labelSize{};
  double labelGap = 0;
};

// Where an annotation's label of `label` size goes on a map of `map` size, for an annotation at `at`.
ui::Point labelOrigin(ui::Point at, ui::Size label, double gap, ui::Size map);

// A map drawn on the device without tiles: a plain ground with the town's streets and a grid, and the
// annotations over it. The region is bound both ways: dragging the ground pans it, and whatever the owner
// writes into the binding moves the map.
struct Map : ui::View<Map> {
  ui::Binding<CoordinateRegion> region;
  std::vector<MapAnnotation> annotations;
  // The region when the current drag began.
  ui::State<std::optional<CoordinateRegion>> dragStart{};

  Map(ui::Binding<CoordinateRegion> region, std::vector<MapAnnotation> annotations)
      : region(std::move(region)), annotations(std::move(annotations)) {}

  ui::AnyView body() const;
};

}  // namespace platform::maps
