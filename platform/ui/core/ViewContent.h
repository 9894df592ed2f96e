#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform::ui {

class AnyView;
class DynamicProperty;
class Node;
class Primitive;

// What an AnyView holds: a composite view (the app's own, with a body) or a built-in (a Primitive).
class ViewContent {
public:
  virtual ~ViewContent() = default;
  // The type that decides identity: a view of another type at the same place is a new view.
  virtual std::type_index type() const = 0;
  virtual bool isComposite() const { return false; }
  // The built-in this is, or null for a composite view (read on every node built, so no cast is needed).
  virtual const Primitive* asPrimitive() const { return nullptr; }
  // Composite views: the body, evaluated with the properties bound to the node's storage.
  virtual AnyView body() const;
  // Composite views: the state, environment and object properties of the value, in declaration order.
  const std::vector<DynamicProperty*>& properties() const { return properties_; }

protected:
  std::vector<DynamicProperty*> properties_;
};

}  // namespace platform::ui
