#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/foundation/Check.h"

namespace platform::foundation {

template <class Signature>
class OnceFunction;

namespace detail {
template <class>
inline constexpr bool kIsStdFunction = false;
template <class Signature>
inline constexpr bool kIsStdFunction<std::function<Signature>> = true;
}  // namespace detail

// Work that runs at most once: a task, a completion. It is move-only, so whoever holds it is the one who may
// run it, and it may own what it captures (a unique_ptr, another OnceFunction). Running it gives up what it
// holds; running it again, or running an empty one, is a checked error in every build.
template <class R, class... Args>
class OnceFunction<R(Args...)> {
public:
  OnceFunction() = default;
  OnceFunction(std::nullptr_t) {}
  template <class F>
  requires(!std::same_as<std::remove_cvref_t<F>, OnceFunction> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      OnceFunction(F&& function) {
    // An empty function or function pointer makes an empty OnceFunction, as it does a std::function.
    if constexpr (std::is_pointer_v<std::decay_t<F>> || detail::kIsStdFunction<std::decay_t<F>>) {
      if (!function) return;
    }
    callable_ = std::make_unique<Model<std::decay_t<F>>>(std::forward<F>(function));
  }
  OnceFunction(OnceFunction&& other) noexcept
      : callable_(std::move(other.callable_)), ran_(std::exchange(other.ran_, false)) {}
  OnceFunction& operator=(OnceFunction&& other) noexcept {
    callable_ = std::move(other.callable_);
    ran_ = std::exchange(other.ran_, false);
    return *this;
  }
  OnceFunction(const OnceFunction&) = delete;
  OnceFunction& operator=(const OnceFunction&) = delete;

  explicit operator bool() const { return callable_ != nullptr; }

  R operator()(Args... args) {
    YUMBORA_CHECK(!ran_, "a run-once function ran a second time");
    YUMBORA_CHECK(callable_ != nullptr, "an empty run-once function ran");
    ran_ = true;
    // Released before it returns: what it captured dies with this run, even if the holder lives on.
    auto callable = std::move(callable_);
    return callable->run(std::forward<Args>(args)...);
  }

private:
  struct Callable {
    virtual ~Callable() = default;
    virtual R run(Args&&... args) = 0;
  };
  template <class F>
  struct Model final : Callable {
    template <class G>
    explicit Model(G&& g) : function(std::forward<G>(g)) {}
    R run(Args&&... args) override { return std::invoke(function, std::forward<Args>(args)...); }
    F function;
  };
  std::unique_ptr<Callable> callable_;
  bool ran_ = false;
};

}  // namespace platform::foundation
