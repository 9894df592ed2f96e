#pragma once

#include <cstddef>
#include <memory>

namespace platform::ui {

class Node;
struct EnvironmentValues;

// Storage a node keeps for one dynamic property of its view; detached when the node leaves the tree.
class PropertyStorage {
public:
  virtual ~PropertyStorage() = default;
  virtual void detach() {}
};

// What dynamic properties reach of the node they are bound to, without knowing the node itself (core/Node.cpp
// implements these): its storage by declaration slot, its environment, and marking it changed.
std::shared_ptr<PropertyStorage>& propertySlot(Node& node, std::size_t index);
const EnvironmentValues& environmentOf(const Node& node);
// Nothing for null: the storage of a node that left the tree has no owner.
void markNodeDirty(Node* node);

}  // namespace platform::ui
