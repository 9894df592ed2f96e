#pragma once

#include <memory>

#include "platform/ui/state/Binding.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// A two-way binding to a published property of a view model the binding keeps alive.
template <class Owner, class T>
platform::ui::Binding<T> publishedBinding(std::shared_ptr<Owner> owner, platform::ui::Published<T> Owner::*member) {
  return platform::ui::Binding<T>([owner, member] { return ((*owner).*member).get(); },
                                  [owner, member](T value) { ((*owner).*member).set(std::move(value)); });
}

}  // namespace yumbora
