#pragma once

#include <memory>

namespace platform::foundation {

template <class T>
class WeakAnchor;

// A reference to an object that may be gone by the time work posted for it runs: get() answers null once
// the object's anchor has been destroyed or invalidated. Check and use it on the object's own thread.
template <class T>
class WeakRef {
public:
  WeakRef() = default;
  T* get() const {
    auto target = target_.lock();
    return target ? *target : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

private:
  friend class WeakAnchor<T>;
  explicit WeakRef(std::weak_ptr<T* const> target) : target_(std::move(target)) {}
  std::weak_ptr<T* const> target_;
};

// A member of an object that is not itself shared (a tree, a loader, an observable object): it hands out
// WeakRefs that go null when the object dies. Declare it last, so it dies first.
template <class T>
class WeakAnchor {
public:
  explicit WeakAnchor(T* owner) : target_(std::make_shared<T* const>(owner)) {}
  WeakAnchor(const WeakAnchor&) = delete;
  WeakAnchor& operator=(const WeakAnchor&) = delete;

  WeakRef<T> ref() const { return WeakRef<T>(target_); }
  // Ends every reference early, as a destructor that must stop callbacks before it tears down does.
  void invalidate() { target_.reset(); }

private:
  std::shared_ptr<T* const> target_;
};

}  // namespace platform::foundation
