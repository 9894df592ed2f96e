#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/state/Binding.h"

namespace platform::ui {

// A height a sheet may rest at.
struct Detent {
  enum class Kind { Height, Fraction, Medium, Large };
  Kind kind = Kind::Large;
  double value = 0;

  static Detent height(double points) { return {Kind::Height, points}; }
  static Detent fraction(double part) { return {Kind::Fraction, part}; }
  static Detent medium() { return {Kind::Medium, 0}; }
  static Detent large() { return {Kind::Large, 0}; }
  // The sheet's height in a window of `windowHeight` whose safe area starts `safeTop` from its top.
  double resolve(double windowHeight, double safeTop) const;
  friend bool operator==(const Detent&, const Detent&) = default;
};

enum class ButtonRole { Default, Cancel, Destructive };

struct AlertButton {
  std::string title;
  ButtonRole role = ButtonRole::Default;
  std::function<void()> action{};
};

struct SheetOptions {
  std::vector<Detent> detents{Detent::large()};
  // The detent the sheet rests at: read when it is shown and brought up to date, written when the user drags
  // it to another of `detents`. Without one (or when it holds none of them) the sheet starts at the first.
  std::optional<Binding<Detent>> selection{};
  // Refuses the downward drag that closes the sheet; dragging between detents still works.
  bool interactiveDismissDisabled = false;
  double cornerRadius = 10;
  std::function<void()> onDismiss{};
};

struct CoverOptions {
  // The presenter shows through where the content draws nothing.
  bool clearBackground = false;
  std::function<void()> onDismiss{};
};

}  // namespace platform::ui
