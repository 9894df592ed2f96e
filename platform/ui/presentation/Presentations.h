#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/PresentationOptions.h"

namespace platform::ui {

class Node;

// Controller: a view controller presented by the imperative layer (see WindowPresentationHost); `content`
// shows its view.
enum class PresentationKind { Sheet, Cover, Alert, ActionSheet, Controller };

// One presentation on the window's stack.
struct PresentationEntry {
  PresentationKind kind = PresentationKind::Sheet;
  // Builds the content each time the presentation is shown or brought up to date.
  std::function<AnyView()> content{};
  std::vector<Detent> detents{Detent::large()};
  // The owner's binding to the detent the sheet rests at (see SheetOptions::selection).
  std::optional<Binding<Detent>> detentSelection{};
  // Where the sheet rests when the binding holds none of the detents.
  std::size_t detentIndex = 0;
  bool interactiveDismissDisabled = false;
  double cornerRadius = 10;
  bool clearBackground = false;
  // Controllers presented as page or form sheets: laid out and rounded like a sheet at its detent, rather
  // than over the whole window.
  bool sheetShaped = false;
  // Alerts and action sheets.
  std::string title{};
  std::string message{};
  std::vector<AlertButton> buttons{};
  // Tells the owner (a binding) the presentation is gone.
  std::function<void()> onClose{};
  std::function<void()> onDismiss{};
  // What the content inherits from where it was presented: environment objects and the app's own values.
  std::map<std::type_index, std::shared_ptr<ObservableObject>> inheritedObjects{};
  std::map<std::string, std::any> inheritedValues{};

  // The detent the sheet rests at now (an index into `detents`).
  std::size_t restingDetent() const;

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
  // A vertical drag on a shown sheet that ended `distance` points below where it started (above when
  // negative), in a window `windowHeight` high whose safe area starts `safeTop` from its top. Dragged far
  // enough below its smallest detent the sheet closes, unless it refuses interactive dismissal (then it
  // springs back); otherwise it comes to rest at the detent nearest to where it was let go, and tells its
  // selection binding. False when `entry` is not a sheet on this stack.
  bool dragSheet(PresentationEntry& entry, double distance, double windowHeight, double safeTop);
  const std::vector<std::shared_ptr<PresentationEntry>>& entries() const { return entries_; }
  bool contains(const PresentationEntry* entry) const;

  // The node that lays out the stack; it is rebuilt when the stack changes.
  void attach(Node* root) { root_ = root; }
  // Whether a presentation root shows the stack.
  bool isShown() const { return root_ != nullptr; }
  // Brings a shown entry's content up to date with its owner's latest builder.
  void refresh(const PresentationEntry& entry);
  // Notified after every change of the stack (the imperative layer's host listens).
  std::function<void()> onChange{};

  // A layer drawn over the content and every presentation, as the device draws its own banners: it is on no
  // stack and closes with nothing, and touches pass through wherever it draws nothing that takes them. It keeps
  // itself up to date (it observes what it shows); nothing removes it.
  void setOverlay(std::optional<AnyView> overlay);
  const std::optional<AnyView>& overlay() const { return overlay_; }

private:
  void changed();

  std::vector<std::shared_ptr<PresentationEntry>> entries_;
  std::optional<AnyView> overlay_;
  Node* root_ = nullptr;
  std::uint64_t nextSerial_ = 1;
};

// The stack of the window the view is in, or null outside a presentation root.
std::shared_ptr<Presentations> presentationsOf(const EnvironmentValues& environment);

}  // namespace platform::ui
