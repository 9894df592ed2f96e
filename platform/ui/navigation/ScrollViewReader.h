#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/AnyView.h"

namespace platform::ui {

class Node;

// Scrolls the scroll views inside a ScrollViewReader to the view with a given identity (ForEach id or .id()).
class ScrollViewProxy {
public:
  ScrollViewProxy() = default;
  explicit ScrollViewProxy(std::shared_ptr<Node*> reader) : reader_(std::move(reader)) {}
  // `anchor` says which point of the view meets the same point of the visible area (top: its top edge at the
  // top); without one the view scrolls the least that brings it fully into view. Animations land at once.
  // A row a lazy container has not built yet is built to get there. Returns false when no view has that
  // identity.
  bool scrollTo(const std::string& id, std::optional<UnitPoint> anchor = std::nullopt, bool animated = false) const;
  bool scrollTo(long long id, std::optional<UnitPoint> anchor = std::nullopt, bool animated = false) const {
    return scrollTo(std::to_string(id), anchor, animated);
  }

private:
  std::shared_ptr<Node*> reader_;
};

AnyView ScrollViewReader(std::function<AnyView(const ScrollViewProxy&)> content);

}  // namespace platform::ui
