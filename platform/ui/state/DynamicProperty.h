#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/state/CancellationToken.h"
#include "platform/ui/state/PropertyHost.h"
#include "platform/ui/state/Signal.h"

namespace platform::ui {

// A property of a view value that keeps its storage in the tree (State, StateObject, ObservedObject,
// EnvironmentObject, Environment, FocusState). When a view value is wrapped in an AnyView its properties are
// listed in declaration order; before each body evaluation the node binds them to its storage.
class DynamicProperty {
public:
  DynamicProperty();
  DynamicProperty(const DynamicProperty&);
  DynamicProperty(DynamicProperty&&) noexcept;
  DynamicProperty& operator=(const DynamicProperty&) { return *this; }
  DynamicProperty& operator=(DynamicProperty&&) noexcept { return *this; }
  virtual ~DynamicProperty();

  // Connects this property to the node's storage at `slot`, creating the storage the first time.
  virtual void bind(PropertyHost& node, std::size_t slot) = 0;
};

// Lists the properties constructed on this thread while it lives (the view value being wrapped).
class PropertyCollector {
public:
  PropertyCollector();
  ~PropertyCollector();
  PropertyCollector(const PropertyCollector&) = delete;
  PropertyCollector& operator=(const PropertyCollector&) = delete;
  std::vector<DynamicProperty*> take() { return std::move(properties_); }

  static void record(DynamicProperty* property);
  // A property destroyed while the value is being wrapped (a temporary the value was moved from) is no
  // longer listed, so what is left are the properties still alive somewhere.
  static void forget(DynamicProperty* property);

private:
  std::vector<DynamicProperty*> properties_;
  PropertyCollector* outer_;
};

}  // namespace platform::ui
