#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace platform::ui {

// A read-write reference to a value kept elsewhere (a State, a published property, or any get and set pair).
template <class T>
class Binding {
public:
  Binding() : Binding(constant(T{})) {}
  Binding(std::function<T()> get, std::function<void(T)> set) : get_(std::move(get)), set_(std::move(set)) {}

  static Binding constant(T value) {
    auto held = std::make_shared<T>(std::move(value));
    return Binding([held] { return *held; }, [](T) {});
  }

  T get() const { return get_(); }
  T operator*() const { return get_(); }
  operator T() const { return get_(); }
  void set(T value) const { set_(std::move(value)); }
  const Binding& operator=(T value) const {
    set_(std::move(value));
    return *this;
  }

  // A binding to a part of this value.
  template <class U, class C = T>
  Binding<U> member(U C::*field) const {
    auto self = *this;
    return Binding<U>([self, field] { return self.get().*field; },
                      [self, field](U v) {
                        T whole = self.get();
                        whole.*field = std::move(v);
                        self.set(std::move(whole));
                      });
  }

private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};

}  // namespace platform::ui
