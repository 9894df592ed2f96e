#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace platform::ui::uikit {

// A weak reference from a controller or cell to a view of its scene, connected by the scene builder. Using
// an outlet that was never connected (or whose view is gone) throws instead of touching freed memory.
template <class T>
class Outlet {
public:
  Outlet() = default;
  Outlet& operator=(const std::shared_ptr<T>& view) {
    view_ = view;
    return *this;
  }
  T* get() const { return view_.lock().get(); }
  std::shared_ptr<T> lock() const { return view_.lock(); }
  explicit operator bool() const { return !view_.expired(); }
  T* operator->() const {
    T* view = get();
    if (!view) throw std::logic_error("outlet used while not connected");
    return view;
  }
  T& operator*() const { return *operator->(); }

private:
  std::weak_ptr<T> view_;
};

}  // namespace platform::ui::uikit
