#pragma once

#include <memory>
#include <utility>

#include "platform/ui/state/Binding.h"
#include "platform/ui/state/DynamicProperty.h"
#include "platform/ui/state/MainQueue.h"
#include "platform/ui/state/PropertySlot.h"

namespace platform::ui {

// A value owned by the view's place in the tree. The initial value seeds it once, when the view first
// appears; later values of the view (a parent re-evaluating with new inputs) keep the stored value.
template <class T>
class State : public DynamicProperty {
public:
  State() : State(T{}) {}
  State(T initial) : storage_(std::make_shared<Storage>(std::move(initial))) {}

  const T& get() const { return storage_->value; }
  const T& operator*() const { return storage_->value; }
  const T* operator->() const { return &storage_->value; }
  operator const T&() const { return storage_->value; }

  // Views are values, so setting is allowed on a const view, as the platform's nonmutating setter.
  void set(T value) const { assign(storage_, std::move(value)); }
  const State& operator=(T value) const {
    set(std::move(value));
    return *this;
  }
  State& operator=(const State&) = default;
  State(const State&) = default;
  State(State&&) noexcept = default;

  template <class F>
  void modify(F&& change) const {
    onMainQueue([storage = storage_, change = std::forward<F>(change)]() mutable {
      change(storage->value);
      markNodeDirty(storage->owner);
    });
  }
  // The projected binding ($value).
  Binding<T> binding() const {
    auto storage = storage_;
    return Binding<T>([storage] { return storage->value; }, [storage](T v) { assign(storage, std::move(v)); });
  }

  void bind(PropertyHost& node, std::size_t index) override { storage_ = adoptSlot(node, index, storage_); }

private:
  struct Storage : PropertyStorage {
    explicit Storage(T v) : value(std::move(v)) {}
    void detach() override { owner = nullptr; }
    T value;
    PropertyHost* owner = nullptr;
  };
  static void assign(const std::shared_ptr<Storage>& storage, T value) {
    onMainQueue([storage, value = std::move(value)]() mutable {
      storage->value = std::move(value);
      markNodeDirty(storage->owner);
    });
  }
  std::shared_ptr<Storage> storage_;
};

}  // namespace platform::ui
