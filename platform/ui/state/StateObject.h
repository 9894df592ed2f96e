#pragma once

#include <functional>
#include <memory>

#include "platform/ui/state/DynamicProperty.h"
#include "platform/ui/state/ObservableObject.h"
#include "platform/ui/state/PropertySlot.h"

namespace platform::ui {

// An observable object owned by the view's place in the tree: made once, on first use, per identity; later
// values of the view reuse it. Its announcements re-evaluate the view.
template <class T>
class StateObject : public DynamicProperty {
public:
  StateObject() : StateObject([] { return std::make_shared<T>(); }) {}
  explicit StateObject(std::function<std::shared_ptr<T>()> make) : storage_(std::make_shared<Storage>()) {
    storage_->make = std::move(make);
  }
  StateObject(const StateObject&) = default;
  StateObject(StateObject&&) noexcept = default;
  StateObject& operator=(const StateObject&) = default;

  T& get() const { return *object(); }
  T* operator->() const { return object().get(); }
  T& operator*() const { return *object(); }
  const std::shared_ptr<T>& object() const {
    if (!storage_->object) {
      storage_->object = storage_->make();
      std::weak_ptr<Storage> weak = storage_;
      storage_->subscription = storage_->object->objectWillChange().connect([weak] {
        if (auto s = weak.lock()) markNodeDirty(s->owner);
      });
    }
    return storage_->object;
  }

  void bind(PropertyHost& node, std::size_t index) override { storage_ = adoptSlot(node, index, storage_); }

private:
  struct Storage : PropertyStorage {
    void detach() override {
      owner = nullptr;
      subscription.cancel();
    }
    std::function<std::shared_ptr<T>()> make;
    std::shared_ptr<T> object;
    Subscription subscription;
    PropertyHost* owner = nullptr;
  };
  std::shared_ptr<Storage> storage_;
};

// An observable object the view is given (whatever its value holds); its announcements re-evaluate the view.
template <class T>
class ObservedObject : public DynamicProperty {
public:
  ObservedObject(std::shared_ptr<T> object) : object_(std::move(object)) {}
  ObservedObject(const ObservedObject&) = default;
  ObservedObject(ObservedObject&&) noexcept = default;
  ObservedObject& operator=(const ObservedObject&) = default;

  T& get() const { return *object_; }
  T* operator->() const { return object_.get(); }
  T& operator*() const { return *object_; }
  const std::shared_ptr<T>& object() const { return object_; }

  void bind(PropertyHost& node, std::size_t index) override { watchFromSlot(node, index, object_); }

private:
  std::shared_ptr<T> object_;
};

}  // namespace platform::ui
