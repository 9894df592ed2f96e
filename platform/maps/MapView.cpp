#include "platform/maps/MapView.h"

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

AnyView Map::body() const {
  auto bound = region;
  auto start = dragStart;
  auto shown = annotations;
  return GeometryReader([bound, start, shown](const GeometryProxy& proxy) {
           const Size size = proxy.size;
           const CoordinateRegion current = bound.get();
           auto follow = [bound, start, size](const DragValue& drag) {
             if (!start.get()) start.set(bound.get());
             bound.set(panned(start.get().value_or(bound.get()), drag.translation, size));
           };
           auto finish = [bound, start, size](const DragValue& drag) {
             bound.set(panned(start.get().value_or(bound.get()), drag.translation, size));
             start.set(std::nullopt);
           };
           std::vector<AnyView> layers{mapGround(current)
                                           .frame(size.width, size.height)
                                           .gesture(DragGesture(kPanStartDistance).onChange(follow).onEnded(finish))
                                           .accessibilityIdentifier("map.ground")};
           for (const auto& annotation : shown) {
             Point at = project(annotation.coordinate, current, size);
             layers.push_back(annotation.content.frame(0, 0).offset(at.x, at.y).id(annotation.id));
           }
           return ZStack({.alignment = alignment::topLeading}, std::move(layers));
         })
      .clipShape(Rectangle());
}

}  // namespace platform::maps
