#pragma once

#include <memory>
#include <utility>

#include "platform/foundation/WeakReference.h"
#include "platform/ui/state/MainQueue.h"
#include "platform/ui/state/Signal.h"

namespace platform::ui {

// A reference model whose published properties announce changes. Views holding one through StateObject,
// ObservedObject or EnvironmentObject re-evaluate after each announcement.
class ObservableObject {
public:
  virtual ~ObservableObject() = default;
  // Announced before every assignment to a published property, equal values included.
  const Signal<>& objectWillChange() const { return objectWillChange_; }
  void sendWillChange() const { objectWillChange_.emit(); }

private:
  Signal<> objectWillChange_;
};

// A property of an ObservableObject: `Published<bool> inProgress{this, false};`
template <class T>
class Published {
public:
  Published(ObservableObject* owner, T initial = T{}) : owner_(owner), value_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  operator const T&() const { return value_; }

  // From another thread the assignment is posted to the main queue; it is dropped if the property is gone.
  void set(T value) {
    onMainQueue([self = weakAnchor_.ref(), value = std::move(value)]() mutable {
      if (self) self->assign(std::move(value));
    });
  }
  Published& operator=(T value) {
    set(std::move(value));
    return *this;
  }
  // Changes the value in place, announcing once.
  template <class F>
  void modify(F&& change) {
    onMainQueue([self = weakAnchor_.ref(), change = std::forward<F>(change)]() mutable {
      if (!self) return;
      T copy = self->value_;
      change(copy);
      self->assign(std::move(copy));
    });
  }
  // The new value, before each assignment (the projected publisher).
  const Signal<T>& publisher() const { return willSet_; }

private:
  void assign(T value) {
    willSet_.emit(value);
    if (owner_) owner_->sendWillChange();
    value_ = std::move(value);
  }

  ObservableObject* owner_;
  T value_;
  Signal<T> willSet_;
  platform::foundation::WeakAnchor<Published> weakAnchor_{this};
};

}  // namespace platform::ui
