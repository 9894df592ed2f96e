#pragma once

#include <functional>
#include <memory>

#include "platform/ui/core/Node.h"
#include "platform/ui/state/DynamicProperty.h"
#include "platform/ui/state/ObservableObject.h"

namespace platform::ui {

void markNodeDirty(Node* node);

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

  void bind(Node& node, std::size_t index) override {
    auto& slot = node.slot(index);
    if (auto kept = std::dynamic_pointer_cast<Storage>(slot)) {
      storage_ = kept;
    } else {
      storage_->owner = &node;
      slot = storage_;
    }
  }

private:
  struct Storage : PropertyStorage {
    void detach() override {
      owner = nullptr;
      subscription.cancel();
    }
    std::function<std::shared_ptr<T>()> make;
    std::shared_ptr<T> object;
    Subscription subscription;
    Node* owner = nullptr;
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

  void bind(Node& node, std::size_t index) override {
    auto& slot = node.slot(index);
    auto storage = std::dynamic_pointer_cast<Watch>(slot);
    if (!storage) slot = storage = std::make_shared<Watch>();
    storage->watch(node, object_);
  }

private:
  struct Watch : PropertyStorage {
    void watch(Node& node, const std::shared_ptr<T>& object) {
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
    Node* owner = nullptr;
  };
  std::shared_ptr<T> object_;
};

}  // namespace platform::ui
