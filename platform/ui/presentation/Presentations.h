#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"

namespace platform::ui {

class Node;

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
};

enum class ButtonRole { Default, Cancel, Destructive };

struct AlertButton {
  std::string title;
  ButtonRole role = ButtonRole::Default;
  std::function<void()> action{};
};

// Controller: a view controller presented by the imperative layer, kept here only for its place in the order.
enum class PresentationKind { Sheet, Cover, Alert, ActionSheet, Controller };

// One presentation on the window's stack.
struct PresentationEntry {
  PresentationKind kind = PresentationKind::Sheet;
  // Builds the content each time the presentation is shown or brought up to date.
  std::function<AnyView()> content{};
  std::vector<Detent> detents{Detent::large()};
  bool interactiveDismissDisabled = false;
  double cornerRadius = 10;
  bool clearBackground = false;
  // Alerts and action sheets.
  std::string title{};
  std::string message{};
  std::vector<AlertButton> buttons{};
  // Tells the owner (a binding) the presentation is gone.
  std::function<void()> onClose{};
  std::function<void()> onDismiss{};

  std::uint64_t serial = 0;
  // The node showing the content while it is on screen.
  Node* host = nullptr;
};

// The window's one stack of presentations, bottom to top. Dismissing one closes it and everything above,
// innermost first; each closed entry tells its owner and runs its on-dismiss.
class Presentations {
public:
  static constexpr const char* kEnvironmentKey = "platform.ui.presentations";

  std::shared_ptr<PresentationEntry> present(PresentationEntry entry);
  // `tellOwner` is false when the owner itself asked for the dismissal.
  void dismiss(const PresentationEntry* entry, bool tellOwner = true);
  void dismissTop();
  // A downward swipe on the topmost sheet: refused for covers, alerts and sheets that disable it.
  bool dismissTopInteractively();
  const std::vector<std::shared_ptr<PresentationEntry>>& entries() const { return entries_; }
  bool contains(const PresentationEntry* entry) const;

  // The node that lays out the stack; it is rebuilt when the stack changes.
  void attach(Node* root) { root_ = root; }
  // Brings a shown entry's content up to date with its owner's latest builder.
  void refresh(const PresentationEntry& entry);
  // Notified after every change of the stack (the imperative layer's host listens).
  std::function<void()> onChange{};

private:
  void changed();

  std::vector<std::shared_ptr<PresentationEntry>> entries_;
  Node* root_ = nullptr;
  std::uint64_t nextSerial_ = 1;
};

// The stack of the window the view is in, or null outside a presentation root.
std::shared_ptr<Presentations> presentationsOf(const EnvironmentValues& environment);

}  // namespace platform::ui
