#pragma once

#include <any>
#include <functional>
#include <typeindex>

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

// Preferences flow from views up to their ancestors after layout. A key is a type:
//   struct HeightKey { using Value = double; static Value defaultValue() { return 0; }
//                      static void reduce(Value& value, const Value& next) { value = std::max(value, next); } };
namespace detail {
AnyView writePreference(const AnyView& v, std::type_index key, std::any value,
                        std::function<void(std::any&, const std::any&)> reduce);
AnyView readPreference(const AnyView& v, std::type_index key, std::any fallback,
                       std::function<bool(const std::any&, const std::any&)> equal,
                       std::function<void(const std::any&)> action);
}  // namespace detail

template <class Key>
AnyView preference(const AnyView& view, typename Key::Value value) {
  using V = typename Key::Value;
  return detail::writePreference(view, typeid(Key), std::any(std::move(value)),
                                 [](std::any& into, const std::any& next) {
                                   Key::reduce(std::any_cast<V&>(into), std::any_cast<const V&>(next));
                                 });
}

// Calls `action` with the subtree's reduced value after a layout where it changed (and after the first).
template <class Key>
AnyView onPreferenceChange(const AnyView& view, std::function<void(const typename Key::Value&)> action) {
  using V = typename Key::Value;
  return detail::readPreference(
      view, typeid(Key), std::any(Key::defaultValue()),
      [](const std::any& a, const std::any& b) { return std::any_cast<const V&>(a) == std::any_cast<const V&>(b); },
      [action](const std::any& v) { action(std::any_cast<const V&>(v)); });
}

}  // namespace platform::ui
