#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

class Node;

// A page pushed without a value (a value-less or isActive link), above the path's pages.
struct PushedPage {
  std::function<AnyView()> content;
  // Tells the link that pushed it (its isActive flag) the page is gone.
  std::function<void()> onClose{};
};

// How a page's bar shows: set from inside the page by the navigation modifiers below.
struct PageBar {
  std::string title{};
  bool hidden = false;
  bool backButtonHidden = false;
  friend bool operator==(const PageBar&, const PageBar&) = default;
};

// What the views inside a navigation stack reach through the environment: pushing and popping.
class Navigation {
public:
  static constexpr const char* kEnvironmentKey = "platform.ui.navigation";

  // Brought up to date by the stack at each evaluation.
  std::size_t pathSize = 0;
  std::function<void(const std::any&)> pushValue{};
  std::function<void(std::size_t)> truncatePath{};
  std::function<bool()> backSwipeGate{};
  Node* node = nullptr;
  // The pages of the last evaluation: fewer now means pages were left, whose memory the caches give back.
  std::size_t pagesShown = 0;
  // Bars by page index (0 is the root).
  std::map<std::size_t, PageBar> bars{};
  void setBar(std::size_t page, const PageBar& bar);

  void push(const std::any& value) {
    if (pushValue) pushValue(value);
  }
  std::shared_ptr<PushedPage> push(PushedPage page);
  // Removes `page` and every page above it.
  void remove(const PushedPage* page);
  bool contains(const PushedPage* page) const;
  // Keeps the root and the `count` pages above it.
  void popTo(std::size_t count);
  // Screens on the stack, the root included.
  std::size_t screenCount() const { return 1 + pathSize + pushed_.size(); }
  const std::vector<std::shared_ptr<PushedPage>>& pushed() const { return pushed_; }
  // The interactive back swipe: pops the top page when there are two screens or more and the gate allows.
  bool backSwipe();

private:
  void changed();
  std::vector<std::shared_ptr<PushedPage>> pushed_;
};

struct NavigationOptions {
  // Asked before an interactive back swipe pops; none means always allowed.
  std::function<bool()> isBackSwipeEnabled{};
};

namespace detail {
AnyView navigationStack(AnyView root, std::size_t pathSize, std::function<AnyView(std::size_t)> page,
                        std::function<void(const std::any&)> pushValue, std::function<void(std::size_t)> truncate,
                        NavigationOptions options);
}  // namespace detail

// A stack of pages over `root`: one page per value of `path`, built by `destination`. Pages have positional
// identity, so equal values give separate screens. Appending pushes; removing, dismiss or a back swipe pops.
template <class T>
AnyView NavigationStack(Binding<std::vector<T>> path, AnyView root, std::function<AnyView(const T&)> destination,
                        NavigationOptions options = {}) {
  auto values = path.get();
  return detail::navigationStack(
      std::move(root), values.size(),
      [values, destination](std::size_t i) { return i < values.size() ? destination(values[i]) : AnyView(); },
      [path](const std::any& v) {
        if (auto* value = std::any_cast<T>(&v)) {
          auto next = path.get();
          next.push_back(*value);
          path.set(std::move(next));
        }
      },
      [path](std::size_t n) {
        auto next = path.get();
        if (n < next.size()) {
          next.resize(n);
          path.set(std::move(next));
        }
      },
      std::move(options));
}

// A stack without a path, for value-less and isActive links.
AnyView NavigationStack(AnyView root, NavigationOptions options = {});
// The older container: shows its content; links inside it push as in a stack.
AnyView NavigationView(AnyView content);

AnyView navigationLink(AnyView label, std::any value);
// Pushes `value` onto the enclosing stack's path when tapped.
template <class T>
requires(!std::is_invocable_v<T>) AnyView NavigationLink(AnyView label, T value) {
  return navigationLink(std::move(label), std::any(std::move(value)));
}
// Pushes the page `destination` builds when tapped.
AnyView NavigationLink(AnyView label, std::function<AnyView()> destination);
// Shows the page while `isActive` holds; tapping sets it, popping clears it.
AnyView NavigationLink(AnyView label, Binding<bool> isActive, std::function<AnyView()> destination);

// Page settings for the enclosing navigation stack's bar.
AnyView navigationTitle(const AnyView& page, std::string title);
AnyView navigationBarHidden(const AnyView& page, bool hidden);
AnyView navigationBarBackButtonHidden(const AnyView& page, bool hidden);

// The page-setting modifiers every view has (declared with the others in core/ViewModifiers.h).
template <class D>
AnyView ViewModifiers<D>::navigationTitle(std::string title) const {
  return ::platform::ui::navigationTitle(self(), std::move(title));
}
template <class D>
AnyView ViewModifiers<D>::navigationBarHidden(bool hidden) const {
  return ::platform::ui::navigationBarHidden(self(), hidden);
}
template <class D>
AnyView ViewModifiers<D>::navigationBarBackButtonHidden(bool hidden) const {
  return ::platform::ui::navigationBarBackButtonHidden(self(), hidden);
}
template <class D>
AnyView ViewModifiers<D>::navigationTitle(const AnyView& page, std::string title) {
  return ::platform::ui::navigationTitle(page, std::move(title));
}
template <class D>
AnyView ViewModifiers<D>::navigationBarHidden(const AnyView& page, bool hidden) {
  return ::platform::ui::navigationBarHidden(page, hidden);
}
template <class D>
AnyView ViewModifiers<D>::navigationBarBackButtonHidden(const AnyView& page, bool hidden) {
  return ::platform::ui::navigationBarBackButtonHidden(page, hidden);
}

}  // namespace platform::ui
