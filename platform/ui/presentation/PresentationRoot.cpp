#include "platform/ui/presentation/PresentationRoot.h"

#include <algorithm>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {

constexpr double kAlertWidth = 270;
const Color kDimming = Color::rgb(0, 0, 0, 0.2);

Color colorFor(ButtonRole role) { return role == ButtonRole::Destructive ? colors::red : colors::accent; }

// Cancel goes last, as the platform shows it.
std::vector<AlertButton> ordered(std::vector<AlertButton> buttons) {
  if (buttons.empty()) buttons.push_back({"OK", ButtonRole::Cancel, {}});
  std::stable_partition(buttons.begin(), buttons.end(),
                        [](const AlertButton& b) { return b.role != ButtonRole::Cancel; });
  return buttons;
}

AnyView alertBox(const std::shared_ptr<PresentationEntry>& entry, const std::shared_ptr<Presentations>& stack) {
  std::vector<AnyView> rows;
  if (!entry->title.empty()) rows.push_back(Text(entry->title).bold());
  if (!entry->message.empty()) rows.push_back(Text(entry->message));
  std::weak_ptr<Presentations> weakStack = stack;
  std::weak_ptr<PresentationEntry> weakEntry = entry;
  for (const auto& b : ordered(entry->buttons)) {
    AnyView label = Text(b.title).fontWeight(b.role == ButtonRole::Cancel ? FontWeight::Semibold : FontWeight::Regular);
    rows.push_back(Button(label.foregroundColor(colorFor(b.role)), [weakStack, weakEntry, action = b.action] {
                     // The alert closes first, so an action may present something new.
                     if (auto s = weakStack.lock())
                       if (auto e = weakEntry.lock()) s->dismiss(e.get());
                     if (action) action();
                   }).accessibilityIdentifier("alert." + b.title));
  }
  bool sheet = entry->kind == PresentationKind::ActionSheet;
  AnyView box = VStack({.spacing = 12}, std::move(rows))
                    .padding(16)
                    .frame(FrameOptions{.width = sheet ? std::nullopt : std::optional<double>(kAlertWidth),
                                        .maxWidth = sheet ? std::optional<double>(kInfinity) : std::nullopt})
                    .background(colors::white)
                    .cornerRadius(14);
  // Action sheets rise from the bottom edge; alerts sit in the middle.
  if (sheet) return ZStack({.alignment = alignment::bottom}, {kDimming, box.padding(8)});
  return ZStack({kDimming, box});
}

struct RootState {
  std::shared_ptr<Presentations> stack = std::make_shared<Presentations>();
};

RootState& stateOf(Node& node) {
  if (!node.primitiveState().has_value()) node.primitiveState() = std::make_shared<RootState>();
  return *std::any_cast<std::shared_ptr<RootState>&>(node.primitiveState());
}

// Shows one entry; its content is built anew whenever this node is brought up to date.
class PresentedContent final : public Primitive {
public:
  PresentedContent(std::shared_ptr<PresentationEntry> entry, std::weak_ptr<Presentations> stack)
      : entry_(std::move(entry)), stack_(std::move(stack)) {}
  std::string typeName() const override { return "Presentation"; }
  std::string identity() const override { return "presentation-" + std::to_string(entry_->serial); }
  std::vector<AnyView> childrenFor(Node&) const override {
    auto stack = stack_.lock();
    if (entry_->kind == PresentationKind::Alert || entry_->kind == PresentationKind::ActionSheet)
      return {stack ? alertBox(entry_, stack) : AnyView()};
    AnyView content = entry_->content ? entry_->content() : AnyView();
    content = content.frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::top});
    if (!entry_->clearBackground) content = content.background(colors::white);
    if (entry_->kind == PresentationKind::Sheet) content = content.cornerRadius(entry_->cornerRadius);
    return {content};
  }
  void adjustEnvironment(EnvironmentValues& e) const override {
    std::weak_ptr<Presentations> stack = stack_;
    std::weak_ptr<PresentationEntry> entry = entry_;
    auto close = [stack, entry] {
      if (auto s = stack.lock())
        if (auto en = entry.lock()) s->dismiss(en.get());
    };
    if (auto s = stack_.lock()) e.custom[Presentations::kEnvironmentKey] = s;
    e.dismiss = DismissAction{close};
    e.presentationMode = PresentationMode{true, close};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = Primitive::sizeThatFits(p, node);
    return {p.width.value_or(s.width), p.height.value_or(s.height)};
  }
  void place(Rect bounds, Node& node) const override {
    for (Node* child : node.layoutChildren()) {
      child->measure(ProposedSize::of(bounds.size));
      child->place(bounds);
    }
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

private:
  std::shared_ptr<PresentationEntry> entry_;
  std::weak_ptr<Presentations> stack_;
};

class PresentationRootView final : public Primitive {
public:
  PresentationRootView(AnyView content, std::shared_ptr<Presentations> shared)
      : content_(std::move(content)), shared_(std::move(shared)) {}
  std::string typeName() const override { return "PresentationRoot"; }
  std::vector<AnyView> childrenFor(Node& node) const override {
    auto& state = stateOf(node);
    if (shared_) state.stack = shared_;
    auto stack = state.stack;
    stack->attach(&node);
    std::vector<AnyView> views;
    views.push_back(detail::environment(
        content_, [stack](EnvironmentValues& e) { e.custom[Presentations::kEnvironmentKey] = stack; }));
    for (const auto& entry : stack->entries())
      views.push_back(AnyView(std::make_shared<PresentedContent>(entry, stack)));
    return views;
  }
  void adjustEnvironment(EnvironmentValues& e) const override {
    // Views under the root are in no presentation.
    e.dismiss = {};
    e.presentationMode = {};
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
      if (shown && shown->entry().kind == PresentationKind::Sheet) {
        const auto& detents = shown->entry().detents;
        double h = (detents.empty() ? Detent::large() : detents.front()).resolve(window.height, safe.top);
        frame = {{0, window.height - h}, {window.width, h}};
      }
      child.measure(ProposedSize::of(frame.size));
      child.place(frame);
    }
  }
  void willUnmount(Node& node) const override { stateOf(node).stack->attach(nullptr); }

private:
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

}  // namespace platform::ui
