#pragma once

#include <string>
#include <vector>

#include "platform/ui/core/Primitive.h"

namespace platform::ui {

// Group and the empty view: children that become the children of the enclosing container.
class GroupContent final : public Primitive {
public:
  explicit GroupContent(std::vector<AnyView> children) : children_(std::move(children)) {}
  std::string typeName() const override { return children_.empty() ? "EmptyView" : "Group"; }
  std::vector<AnyView> children() const override { return children_; }
  bool isTransparent() const override { return true; }

private:
  std::vector<AnyView> children_;
};

}  // namespace platform::ui
