#pragma once

#include <any>
#include <functional>
#include <memory>
#include <typeindex>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/uikit/View.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

// What make and update receive: the coordinator made once for the view's identity and the environment.
struct RepresentableContext {
  std::any coordinator;
  EnvironmentValues environment;
};

// The type-erased operations of a representable. `makeController` or `makeView` is set.
struct RepresentableSpec {
  std::type_index type = typeid(void);
  std::function<std::any()> makeCoordinator;
  std::function<std::shared_ptr<ViewController>(RepresentableContext&)> makeController;
  std::function<void(ViewController&, RepresentableContext&)> updateController;
  std::function<void(ViewController&, std::any&)> dismantleController;
  std::function<std::shared_ptr<View>(RepresentableContext&)> makeView;
  std::function<void(View&, RepresentableContext&)> updateView;
  std::function<void(View&, std::any&)> dismantleView;
};

// The declarative view that shows an imperative view or controller. It takes the whole offer; the
// controller becomes a child of the controller around the tree (see containerController), so it presents
// through the same stack, and it appears and disappears with the view.
AnyView makeRepresentable(RepresentableSpec recipe);

// The imperative view or controller a representable node shows (tests and hosts).
std::shared_ptr<View> representedView(const Node& node);
std::shared_ptr<ViewController> representedController(const Node& node);

template <class T>
concept HasCoordinator = requires(const T& t) {
  {t.makeCoordinator()};
};

// A controller inside a declarative view. Derived provides makeUIViewController(Context&) returning a
// shared_ptr to its controller and updateUIViewController(Controller&, Context&); optionally
// makeCoordinator() and dismantleUIViewController(Controller&, std::any& coordinator).
template <class Derived>
struct ViewControllerRepresentable : ViewModifiers<Derived> {
  using Context = RepresentableContext;
  AnyView makeView() const {
    const Derived value = static_cast<const Derived&>(*this);
    using Made = decltype(value.makeUIViewController(std::declval<Context&>()));
    using Controller = typename Made::element_type;
    RepresentableSpec recipe;
    recipe.type = typeid(Derived);
    if constexpr (HasCoordinator<Derived>)
      recipe.makeCoordinator = [value] { return std::any(value.makeCoordinator()); };
    recipe.makeController = [value](Context& c) -> std::shared_ptr<ViewController> {
      return value.makeUIViewController(c);
    };
    recipe.updateController = [value](ViewController& vc, Context& c) {
      if (auto* typed = dynamic_cast<Controller*>(&vc)) value.updateUIViewController(*typed, c);
    };
    if constexpr (requires(Controller & vc, std::any & a) { Derived::dismantleUIViewController(vc, a); })
      recipe.dismantleController = [](ViewController& vc, std::any& a) {
        if (auto* typed = dynamic_cast<Controller*>(&vc)) Derived::dismantleUIViewController(*typed, a);
      };
    return makeRepresentable(std::move(recipe));
  }
};

// An imperative view inside a declarative view: makeUIView(Context&) and updateUIView(View&, Context&).
template <class Derived>
struct ViewRepresentable : ViewModifiers<Derived> {
  using Context = RepresentableContext;
  AnyView makeView() const {
    const Derived value = static_cast<const Derived&>(*this);
    using Made = decltype(value.makeUIView(std::declval<Context&>()));
    using Made_t = typename Made::element_type;
    RepresentableSpec recipe;
    recipe.type = typeid(Derived);
    if constexpr (HasCoordinator<Derived>)
      recipe.makeCoordinator = [value] { return std::any(value.makeCoordinator()); };
    recipe.makeView = [value](Context& c) -> std::shared_ptr<View> { return value.makeUIView(c); };
    recipe.updateView = [value](View& v, Context& c) {
      if (auto* typed = dynamic_cast<Made_t*>(&v)) value.updateUIView(*typed, c);
    };
    if constexpr (requires(Made_t & v, std::any & a) { Derived::dismantleUIView(v, a); })
      recipe.dismantleView = [](View& v, std::any& a) {
        if (auto* typed = dynamic_cast<Made_t*>(&v)) Derived::dismantleUIView(*typed, a);
      };
    return makeRepresentable(std::move(recipe));
  }
};

}  // namespace platform::ui::uikit
