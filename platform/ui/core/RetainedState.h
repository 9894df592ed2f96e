#pragma once

#include <memory>
#include <typeinfo>
#include <utility>

#include "platform/foundation/Check.h"

namespace platform::ui {

// What a built-in keeps in its node between values (a scroll offset, the last value it compared, a load in
// flight): one object of the type the built-in chooses, made the first time it asks and dropped with the
// node. A node shows one built-in type for its whole life, so asking for a type other than the one kept is
// a fault; it is caught in every build rather than read as the wrong type.
class RetainedState {
public:
  // The kept object, or null while none was made.
  template <class S>
  S* find() {
    return held_ ? &checked<S>() : nullptr;
  }
  template <class S>
  const S* find() const {
    return held_ ? &checked<S>() : nullptr;
  }
  // The kept object, value-initialised the first time.
  template <class S>
  S& get() {
    if (!held_) held_ = std::make_unique<Held<S>>();
    return checked<S>();
  }
  // Keeps `value` in place of what was kept.
  template <class S>
  S& set(S value) {
    if (!held_) {
      held_ = std::make_unique<Held<S>>(std::move(value));
      return checked<S>();
    }
    return checked<S>() = std::move(value);
  }
  bool empty() const { return !held_; }
  void reset() { held_.reset(); }

private:
  struct Base {
    virtual ~Base() = default;
    virtual const std::type_info& type() const = 0;
  };
  template <class S>
  struct Held final : Base {
    Held() = default;
    explicit Held(S v) : value(std::move(v)) {}
    const std::type_info& type() const override { return typeid(S); }
    S value{};
  };
  template <class S>
  S& checked() const {
    YUMBORA_CHECK(held_->type() == typeid(S), "a node's retained state was asked for as another type");
    return static_cast<Held<S>&>(*held_).value;
  }

  std::unique_ptr<Base> held_;
};

}  // namespace platform::ui
