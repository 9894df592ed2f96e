#pragma once

#include <functional>

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

enum class CoordinateSpace { Local, Global };

// What a GeometryReader tells its content: its size and where it is.
struct GeometryProxy {
  Size size{};
  Rect globalFrame{};
  EdgeInsets safeAreaInsets{};
  Rect frame(CoordinateSpace space) const { return space == CoordinateSpace::Global ? globalFrame : Rect{{}, size}; }
  friend bool operator==(const GeometryProxy&, const GeometryProxy&) = default;
};

// Takes the whole offer and builds its content for that size, placed at its top-leading corner.
AnyView GeometryReader(std::function<AnyView(const GeometryProxy&)> content);

}  // namespace platform::ui
