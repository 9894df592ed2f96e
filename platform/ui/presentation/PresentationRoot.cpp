#include "platform/ui/presentation/PresentationRoot.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/core/FillingPrimitive.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/presentation/AlertCard.h"
#include "platform/ui/presentation/Presentations.h"

namespace platform::ui {

namespace {

struct RootState {
  std::shared_ptr<Presentations> stack = std::make_shared<Presentations>();
  // The content a root swap put in place of the root's own, and how many swaps there were.
  std::optional<AnyView> replacement{};
  std::uint64_t generation = 0;
  Node* node = nullptr;
  // The presentations of the last evaluation: fewer now means some were dismissed, whose memory the caches
  // give back.
  std::size_t presentationsShown = 0;
  std::uint64_t generationShown = 0;
};

// Shared, so a root swap held in the environment reaches the state only while the node keeps it.
std::shared_ptr<RootState>& sharedStateOf(Node& node) {
  auto& state = node.primitiveState().get<std::shared_ptr<RootState>>();
  if (!state) state = std::make_shared<RootState>();
  return state;
}
RootState& stateOf(Node& node) { return *sharedStateOf(node); }

// Shows one entry; its content is built anew whenever this node is brought up to date.
class PresentedContent final : public FillingPrimitive {
public:
  PresentedContent(std::shared_ptr<PresentationEntry> entry, std::weak_ptr<Presentations> stack)
      : entry_(std::move(entry)), stack_(std::move(stack)), id_("presentation-" + std::to_string(entry_->serial)) {}
  std::string typeName() const override { return "Presentation"; }
  std::string_view identity() const override { return id_; }
  std::vector<AnyView> childrenFor(Node& node) const override {
    if (entry_->kind == PresentationKind::Alert || entry_->kind == PresentationKind::ActionSheet)
      return {AlertCard(*entry_, closer(), node.tree().safeArea().bottom)};
    AnyView content = entry_->content ? entry_->content() : AnyView();
    content = content.frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});
    // A full-screen cover covers the whole window but lays its content out in the safe area, as the root does,
    // so a page opened as a cover starts where the same page pushed starts; what ignores the safe area still
    // reaches the window's edges.
    if (entry_->kind == PresentationKind::Cover && !entry_->sheetShaped) {
      const EdgeInsets safe = node.tree().containerSafeArea();
      content = content.padding(EdgeInsets{safe.top, safe.leading, safe.bottom, safe.trailing});
    }
    if (!entry_->clearBackground) content = content.background(colors::white);
    if (entry_->kind == PresentationKind::Sheet || entry_->sheetShaped)
      content = content.cornerRadius(entry_->cornerRadius);
    return {content};
  }
  void adjustEnvironment(EnvironmentEdit& edit) const override {
    EnvironmentValues& e = edit.edit();
    // The content sees what the presenter saw, but is in this presentation and in no navigation stack.
    for (const auto& [type, object] : entry_->inheritedObjects) e.objects[type] = object;
    for (const auto& [key, value] : entry_->inheritedValues) e.custom[key] = value;
    e.custom.eraseIf([](const auto& item) { return item.first.rfind("platform.ui.navigation", 0) == 0; });
    auto close = closer();
    if (auto s = stack_.lock()) e.custom[Presentations::kEnvironmentKey] = s;
    e.dismiss = DismissAction{close};
    e.presentationMode = PresentationMode{true, close};
  }
  void didUpdate(Node& node, const Primitive*) const override { entry_->host = &node; }
  void willUnmount(Node& node) const override {
    if (entry_->host == &node) entry_->host = nullptr;
  }
  std::string describe(const Node&) const override {
    switch (entry_->kind) {
      case PresentationKind::Sheet:
        return "sheet";
      case PresentationKind::Cover:
        return "cover";
      case PresentationKind::Alert:
        return "alert";
      case PresentationKind::ActionSheet:
        return "action sheet";
      case PresentationKind::Controller:
        return "controller";
    }
    return {};
  }
  const PresentationEntry& entry() const { return *entry_; }
  const std::shared_ptr<PresentationEntry>& sharedEntry() const { return entry_; }
  const std::weak_ptr<Presentations>& stack() const { return stack_; }

private:
  std::function<void()> closer() const {
    std::weak_ptr<Presentations> stack = stack_;
    std::weak_ptr<PresentationEntry> entry = entry_;
    return [stack, entry] {
      if (auto s = stack.lock())
        if (auto en = entry.lock()) s->dismiss(en.get());
    };
  }

  std::shared_ptr<PresentationEntry> entry_;
  std::weak_ptr<Presentations> stack_;
  std::string id_;
};

class PresentationRootView final : public Primitive {
public:
  PresentationRootView(AnyView content, std::shared_ptr<Presentations> shared)
      : content_(std::move(content)), shared_(std::move(shared)) {}
  std::string typeName() const override { return "PresentationRoot"; }
  // Presented views take their place in the window, wherever the root lies.
  bool placesByPosition(const Node&) const override { return true; }
  std::vector<AnyView> childrenFor(Node& node) const override {
    // Inside another root (a host wrapping content that wraps itself) this one adds nothing.
    if (nested(node.environment())) return {content_};
    auto& state = stateOf(node);
    if (shared_) state.stack = shared_;
    state.node = &node;
    auto stack = state.stack;
    stack->attach(&node);
    std::weak_ptr<RootState> weakState = sharedStateOf(node);
    RootSwapAction swap{[weakState](AnyView content) {
      if (auto s = weakState.lock()) replaceContent(*s, std::move(content));
    }};
    AnyView content = state.replacement.value_or(content_);
    // A new identity at each swap, so nothing of the old content is kept.
    if (state.generation > 0) content = content.id("root-" + std::to_string(state.generation));
    std::vector<AnyView> views;
    views.push_back(detail::environment(content, [stack, swap](EnvironmentValues& e) {
      e.custom[Presentations::kEnvironmentKey] = stack;
      e.custom[kRootSwapKey] = swap;
    }));
    for (const auto& entry : stack->entries())
      views.push_back(AnyView(std::make_shared<PresentedContent>(entry, stack)));
    // Last, so it is drawn over every presentation and touched before them; laid out over the whole window.
    if (const auto& overlay = stack->overlay()) views.push_back(AnyView(*overlay).id("window-overlay"));
    if (stack->entries().size() < state.presentationsShown || state.generation > state.generationShown)
      node.tree().trimMemoryAfterNextFrame();
    state.presentationsShown = stack->entries().size();
    state.generationShown = state.generation;
    return views;
  }
  void adjustEnvironment(EnvironmentEdit& e) const override {
    if (nested(e.get())) return;
    // Views under the root are in no presentation.
    e.edit().dismiss = {};
    e.edit().presentationMode = {};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    auto& children = node.children();
    return children.empty() ? Size{} : children[0]->measure(p);
  }
  void place(Rect bounds, Node& node) const override {
    auto& children = node.children();
    if (children.empty()) return;
    children[0]->place(bounds);
    Size window = node.tree().windowSize();
    EdgeInsets safe = node.tree().safeArea();
    for (std::size_t i = 1; i < children.size(); ++i) {
      Node& child = *children[i];
      auto* shown = dynamic_cast<const PresentedContent*>(child.primitive());
      Rect frame{{0, 0}, window};
      if (shown && (shown->entry().kind == PresentationKind::Sheet || shown->entry().sheetShaped)) {
        const auto& entry = shown->entry();
        const auto& detents = entry.detents;
        double h =
            (detents.empty() ? Detent::large() : detents[entry.restingDetent()]).resolve(window.height, safe.top);
        frame = {{0, window.height - h}, {window.width, h}};
      }
      child.measure(ProposedSize::of(frame.size));
      child.place(frame);
    }
  }
  // A sheet dims what is under it and, where it can be dragged, shows a grabber at its top edge.
  void draw(Node& node, DisplayList& list) const override {
    auto& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
      Node& child = *children[i];
      auto* shown = i == 0 ? nullptr : dynamic_cast<const PresentedContent*>(child.primitive());
      bool sheet = shown && (shown->entry().kind == PresentationKind::Sheet || shown->entry().sheetShaped);
      if (sheet) list.add(draw::Fill{Shape{.rect = {{0, 0}, node.tree().windowSize()}}, kSheetDimming});
      child.draw(list);
      if (sheet && showsGrabber(shown->entry())) {
        Rect edge = child.frame();
        Rect grabber{{edge.midX() - kGrabberSize.width / 2, edge.minY() + kGrabberTopMargin}, kGrabberSize};
        list.add(draw::Fill{Shape{.kind = Shape::Kind::Capsule, .rect = grabber}, kGrabberColor});
      }
    }
  }
  void willUnmount(Node& node) const override {
    if (node.primitiveState().empty()) return;
    auto& state = stateOf(node);
    state.stack->attach(nullptr);
    state.node = nullptr;
  }

private:
  static constexpr Size kGrabberSize{36, 5};
  static constexpr double kGrabberTopMargin = 5;
  static inline const Color kSheetDimming = Color::rgb(0, 0, 0, 0.3);
  static inline const Color kGrabberColor = Color::rgb(0.235, 0.235, 0.263, 0.3);

  static bool showsGrabber(const PresentationEntry& entry) {
    return entry.detents.size() > 1 || !entry.interactiveDismissDisabled;
  }

  // An enclosing root's stack is in the environment and this root was given no stack of its own.
  bool nested(const EnvironmentValues& e) const { return !shared_ && presentationsOf(e) != nullptr; }

  static void replaceContent(RootState& state, AnyView content) {
    state.replacement = std::move(content);
    ++state.generation;
    // Nothing presented over the old content stays over the new one.
    auto stack = state.stack;
    if (!stack->entries().empty()) stack->dismiss(stack->entries().front().get());
    if (state.node) state.node->markDirty();
  }

  AnyView content_;
  std::shared_ptr<Presentations> shared_;
};

}  // namespace

AnyView PresentationRoot(AnyView content) {
  return AnyView(std::make_shared<PresentationRootView>(std::move(content), nullptr));
}

AnyView PresentationRoot(AnyView content, std::shared_ptr<Presentations> stack) {
  return AnyView(std::make_shared<PresentationRootView>(std::move(content), std::move(stack)));
}

AnyView withPresentationRoot(AnyView content) {
  if (content.as<PresentationRootView>()) return content;
  return PresentationRoot(std::move(content));
}

bool dragPresentation(Node& touched, Point from, Point to) {
  for (Node* n = &touched; n; n = n->parent()) {
    auto* shown = dynamic_cast<const PresentedContent*>(n->primitive());
    if (!shown) continue;
    auto stack = shown->stack().lock();
    if (!stack) return false;
    return stack->dragSheet(*shown->sharedEntry(), to.y - from.y, n->tree().windowSize().height,
                            n->tree().safeArea().top);
  }
  return false;
}

RootSwapAction rootSwapOf(const EnvironmentValues& environment) {
  auto it = environment.custom.find(kRootSwapKey);
  if (it == environment.custom.end()) return {};
  auto* swap = std::any_cast<RootSwapAction>(&it->second);
  return swap ? *swap : RootSwapAction{};
}

}  // namespace platform::ui
