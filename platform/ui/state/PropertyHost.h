#pragma once

#include <cstddef>
#include <memory>

namespace platform::ui {

struct EnvironmentValues;

// Storage a node keeps for one dynamic property of its view; detached when the node leaves the tree.
class PropertyStorage {
public:
  virtual ~PropertyStorage() = default;
  virtual void detach() {}
};

// What a dynamic property sees of the place in the tree it is bound to: the node, which is built on top of
// the properties and so is known to them only through this.
class PropertyHost {
public:
  // The storage of the view's dynamic property by declaration slot.
  virtual std::shared_ptr<PropertyStorage>& slot(std::size_t index) = 0;
  virtual const EnvironmentValues& environment() const = 0;
  // Has the view's body evaluated again in the tree's next update.
  virtual void markDirty() = 0;

protected:
  ~PropertyHost() = default;
};

// Nothing for null: the storage of a view that left the tree has no owner.
inline void markNodeDirty(PropertyHost* host) {
  if (host) host->markDirty();
}

}  // namespace platform::ui
