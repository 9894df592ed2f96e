/*
 * Lets a view property read from its ancestors' environment, either a shared observable object or
 * a plain value. Before each body evaluation bind takes the current object or value into the
 * property, and the accessors read what it took, so they follow the environment only as far as the
 * last bind. An object is also watched from the node's slot, while a plain value keeps nothing
 * there.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/state/DynamicProperty.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/PropertySlot.h"

namespace platform::ui {

// An observable object put in the environment by an ancestor's environmentObject(). A missing one is an
// error only when read.
template <class T>
class EnvironmentObject : public DynamicProperty {
public:
  EnvironmentObject() = default;
  EnvironmentObject(const EnvironmentObject&) = default;
  EnvironmentObject(EnvironmentObject&&) noexcept = default;
  EnvironmentObject& operator=(const EnvironmentObject&) = default;

  T& get() const { return *object(); }
  T* operator->() const { return object().get(); }
  T& operator*() const { return *object(); }
  const std::shared_ptr<T>& object() const {
    if (!object_)
      throw std::logic_error(std::string("No ObservableObject of type ") + typeid(T).name() +
                             " found. An environmentObject() for it may be missing as an ancestor of this view.");
    return object_;
  }
  bool isPresent() const { return object_ != nullptr; }

  void bind(PropertyHost& node, std::size_t index) override {
    object_ = node.environment().template object<T>();
    // Runs for a null object as well, which ends the subscription to an earlier one; the same
    // object again keeps its subscription.
    watchFromSlot(node, index, object_);
  }

private:
  std::shared_ptr<T> object_;
};

// A value read from the environment: `Environment<DismissAction> dismiss{&EnvironmentValues::dismiss};`
template <class T>
class Environment : public DynamicProperty {
public:
  Environment(T EnvironmentValues::*member) : read_([member](const EnvironmentValues& e) { return e.*member; }) {}
  // A value of the app's own under `key`, or `fallback` when no ancestor set it.
  Environment(std::string key, T fallback)
      : read_([key, fallback](const EnvironmentValues& e) {
          auto it = e.custom.find(key);
          // any_cast throws std::bad_any_cast when the value under the key was stored as a type
          // other than T.
          return it == e.custom.end() ? fallback : std::any_cast<T>(it->second);
        }),
        value_(fallback) {}
  Environment(const Environment&) = default;
  Environment(Environment&&) noexcept = default;
  Environment& operator=(const Environment&) = default;

  const T& get() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  operator const T&() const { return value_; }

  void bind(PropertyHost& node, std::size_t) override { value_ = read_(node.environment()); }

private:
  std::function<T(const EnvironmentValues&)> read_;
  // Until the first bind this is the fallback, or T{} when built from a member pointer.
  T value_{};
};

}  // namespace platform::ui
