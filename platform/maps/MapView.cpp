/*
 * Draws the map and turns drags into changes of the bound region. The body reads the region and
 * the view's size, projects the annotations with them, and stacks ground, annotations and labels
 * in that order. A drag on the ground writes a new region into the binding, which the next draw
 * reads back.
 */
#include "platform/maps/MapView.h"

#include <algorithm>

#include "platform/maps/MapViewGround.h"
#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"

namespace platform::maps {

using namespace platform::ui;

namespace {

// A drag shorter than this is a tap on an annotation, not a pan.
constexpr double kPanStartDistance = 4;

}  // namespace

Point labelOrigin(Point at, Size label, double gap, Size map) {
  // The inner max keeps the range valid for a label wider than the map, which then starts at 0. On
  // a map 300 wide, a label 80 wide at x 20 would start at -20 and is moved to 0; at x 290 it
  // stops at 220.
  double x = std::clamp(at.x - label.width / 2, 0.0, std::max(0.0, map.width - label.width));
  double y = at.y - gap - label.height;
  // With y 30, gap 10 and height 24 the top would be -4, so the label goes to 40, below the point.
  if (y < 0) y = at.y + gap;
  return {x, y};
}

AnyView Map::body() const {
  auto bound = region;
  auto start = dragStart;
  auto shown = annotations;
  return GeometryReader([bound, start, shown](const GeometryProxy& proxy) {
           const Size size = proxy.size;
           const CoordinateRegion current = bound.get();
           auto follow = [bound, start, size](const DragValue& drag) {
             // The translation counts from where the drag began, so each change pans the saved
             // region; panning the current one would add earlier movement again.
             if (!start.get()) start.set(bound.get());
             bound.set(panned(start.get().value_or(bound.get()), drag.translation, size));
           };
           auto finish = [bound, start, size](const DragValue& drag) {
             bound.set(panned(start.get().value_or(bound.get()), drag.translation, size));
             // Cleared so the next drag starts from the region this one left.
             start.set(std::nullopt);
           };
           std::vector<AnyView> layers{mapGround(current)
                                           .frame(size.width, size.height)
                                           .gesture(DragGesture(kPanStartDistance).onChange(follow).onEnded(finish))
                                           .accessibilityIdentifier("map.ground")};
           std::vector<AnyView> labels;
           for (const auto& annotation : shown) {
             Point at = project(annotation.coordinate, current, size);
             layers.push_back(annotation.content.frame(0, 0).offset(at.x, at.y).id(annotation.id));
             if (annotation.labelSize.width > 0 && annotation.labelSize.height > 0) {
               Point origin = labelOrigin(at, annotation.labelSize, annotation.labelGap, size);
               labels.push_back(annotation.label.frame(annotation.labelSize.width, annotation.labelSize.height)
                                    .offset(origin.x, origin.y)
                                    .id(annotation.id + ".label"));
             }
           }
           for (auto& label : labels) layers.push_back(std::move(label));
           return ZStack({.alignment = alignment::topLeading}, std::move(layers));
         })
      .clipShape(Rectangle());
}

}  // namespace platform::maps
