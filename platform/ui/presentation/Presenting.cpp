/*
 * Ties a presentation to a boolean binding by wrapping a view in a primitive that lays out exactly
 * as its child. The public functions fill in a PresentationEntry as a request, and the wrapper
 * compares the flag with what its node has already presented at each update: it presents,
 * dismisses or refreshes accordingly. News travels the other way through onClose, which clears the
 * flag when the stack closes the entry itself. Unmounting the wrapper takes its presentation down
 * too.
 */
#include "platform/ui/presentation/Presenting.h"

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"

namespace platform::ui {

namespace {

// What a node has presented, kept in the node's state so that it carries over from one update to
// the next. Holding the entry does not mean it is still on the stack, since a swipe or a dismissal
// beneath it can have closed it; didUpdate checks this with contains().
struct Shown {
  std::shared_ptr<PresentationEntry> entry;
  // Weak, so this state does not keep the window's stack alive.
  std::weak_ptr<Presentations> stack;
};

// The presented content sees the presenter's objects and values (the root leaves out what is not its own).
void inherit(PresentationEntry& entry, const EnvironmentValues& from) {
  entry.inheritedObjects = from.objects;
  entry.inheritedValues = from.custom;
}

Shown& shownOf(Node& node) { return node.primitiveState().get<Shown>(); }

// The view a presentation hangs on: it lays out as its child and keeps the presentation in step with its flag.
class PresentingView final : public Primitive {
public:
  PresentingView(AnyView child, Binding<bool> isPresented, PresentationEntry request)
      : child_(std::move(child)), isPresented_(std::move(isPresented)), request_(std::move(request)) {}
  std::string typeName() const override { return "Presenting"; }
  std::vector<AnyView> children() const override { return {child_}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    return node.children().empty() ? Size{} : node.child(0).measure(p);
  }
  void place(Rect bounds, Node& node) const override {
    if (!node.children().empty()) node.child(0).place(bounds);
  }
  std::optional<std::size_t> priorityChild() const override { return 0; }

  void didUpdate(Node& node, const Primitive*) const override {
    Shown& shown = shownOf(node);
    auto stack = presentationsOf(node.environment());
    if (shown.entry && (shown.stack.lock() != stack || !stack->contains(shown.entry.get()))) shown.entry.reset();
    bool wanted = isPresented_.get();
    if (!stack) return;
    if (wanted && !shown.entry) {
      // A copy, because the request stays with the view for later refreshes and for presenting
      // again once the flag has been cleared and set.
      PresentationEntry entry = request_;
      inherit(entry, node.environment());
      // Captures the binding rather than the view or the node, so it can still clear the flag
      // after this view value has been replaced.
      entry.onClose = [flag = isPresented_] { flag.set(false); };
      shown.entry = stack->present(std::move(entry));
      shown.stack = stack;
    } else if (!wanted && shown.entry) {
      // Moved out first, so the node's state is already empty when the dismissal runs its
      // callbacks. The owner is not told, as its flag is already false, but onDismiss still runs.
      auto entry = std::move(shown.entry);
      stack->dismiss(entry.get(), false);
    } else if (wanted && shown.entry) {
      // The owner's latest content and options, keeping the presentation itself.
      auto& e = *shown.entry;
      // Copied field by field because the entry also holds what must survive an update: its
      // serial, its host node, its onClose and the detent index a drag left it at. Assigning the
      // whole request would reset them.
      e.content = request_.content;
      e.title = request_.title;
      e.message = request_.message;
      e.buttons = request_.buttons;
      e.onDismiss = request_.onDismiss;
      e.interactiveDismissDisabled = request_.interactiveDismissDisabled;
      e.detents = request_.detents;
      e.detentSelection = request_.detentSelection;
      e.cornerRadius = request_.cornerRadius;
      inherit(e, node.environment());
      stack->refresh(e);
    }
  }
  void willUnmount(Node& node) const override {
    Shown& shown = shownOf(node);
    // The flag is left as it is, so a view mounted again while it is still true presents again.
    // Whatever was presented above this entry closes with it.
    if (auto stack = shown.stack.lock(); stack && shown.entry) stack->dismiss(shown.entry.get(), false);
    shown.entry.reset();
  }

private:
  AnyView child_;
  Binding<bool> isPresented_;
  PresentationEntry request_;
};

AnyView presenting(const AnyView& view, Binding<bool> isPresented, PresentationEntry request) {
  return AnyView(std::make_shared<PresentingView>(view, std::move(isPresented), std::move(request)));
}

}  // namespace

AnyView sheet(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content, SheetOptions options) {
  PresentationEntry request;
  request.kind = PresentationKind::Sheet;
  request.content = std::move(content);
  // An empty list leaves the entry's default of one large detent in place.
  if (!options.detents.empty()) request.detents = std::move(options.detents);
  request.detentSelection = std::move(options.selection);
  request.interactiveDismissDisabled = options.interactiveDismissDisabled;
  request.cornerRadius = options.cornerRadius;
  request.onDismiss = std::move(options.onDismiss);
  return presenting(view, std::move(isPresented), std::move(request));
}

AnyView fullScreenCover(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                        CoverOptions options) {
  PresentationEntry request;
  request.kind = PresentationKind::Cover;
  request.content = std::move(content);
  request.clearBackground = options.clearBackground;
  // Swipes are refused for covers by their kind as well; the flag says the same to code that reads
  // only the entry.
  request.interactiveDismissDisabled = true;
  request.onDismiss = std::move(options.onDismiss);
  return presenting(view, std::move(isPresented), std::move(request));
}

AnyView alert(const AnyView& view, std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
              std::string message) {
  PresentationEntry request;
  request.kind = PresentationKind::Alert;
  request.title = std::move(title);
  request.message = std::move(message);
  request.buttons = std::move(buttons);
  request.interactiveDismissDisabled = true;
  return presenting(view, std::move(isPresented), std::move(request));
}

AnyView confirmationDialog(const AnyView& view, std::string title, Binding<bool> isPresented,
                           std::vector<AlertButton> buttons, std::string message) {
  // No content builder is set: the title, message and buttons are all this kind carries. Unlike
  // alert, it leaves interactiveDismissDisabled false, though dismissTopInteractively still
  // refuses it because it is not a sheet.
  PresentationEntry request;
  request.kind = PresentationKind::ActionSheet;
  request.title = std::move(title);
  request.message = std::move(message);
  request.buttons = std::move(buttons);
  return presenting(view, std::move(isPresented), std::move(request));
}

}  // namespace platform::ui
