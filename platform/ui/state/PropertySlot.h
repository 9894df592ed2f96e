#pragma once

#include <cstddef>
#include <memory>

#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/PropertyHost.h"
#include "platform/ui/state/Signal.h"

namespace platform::ui {

// The storage a property keeps in the node's slot: what an earlier value of the view left there, or else
// `fresh`, which the node then owns. Storage types have an `owner` the node's changes are reported to.
template <class Storage>
std::shared_ptr<Storage> adoptSlot(PropertyHost& node, std::size_t index, std::shared_ptr<Storage> fresh) {
  auto& slot = node.slot(index);
  if (auto kept = std::dynamic_pointer_cast<Storage>(slot)) return kept;
  fresh->owner = &node;
  slot = fresh;
  return fresh;
}

// Slot storage that re-evaluates its node whenever the object it watches announces a change.
template <class T>
struct ObjectWatch : PropertyStorage {
  void watch(PropertyHost& node, const std::shared_ptr<T>& object) {
    owner = &node;
    if (!watched.owner_before(object) && !object.owner_before(watched) && watched.lock() == object) return;
    watched = object;
    subscription = Subscription();
    if (object) subscription = object->objectWillChange().connect([this] { markNodeDirty(owner); });
  }
  void detach() override {
    owner = nullptr;
    subscription.cancel();
  }
  std::weak_ptr<T> watched;
  Subscription subscription;
  PropertyHost* owner = nullptr;
};

// Watches `object` from the node's slot `index`.
template <class T>
void watchFromSlot(PropertyHost& node, std::size_t index, const std::shared_ptr<T>& object) {
  adoptSlot(node, index, std::make_shared<ObjectWatch<T>>())->watch(node, object);
}

}  // namespace platform::ui
