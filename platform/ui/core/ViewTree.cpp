#include "platform/ui/core/ViewTree.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/foundation/Check.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/render/MemoryTrim.h"

namespace platform::ui {

namespace {
// Appear and change callbacks may change state again; past this many rounds in one turn the rest waits for
// the next turn, so a view that changes state on every update cannot hang the loop.
constexpr int kMaxReconcileRounds = 8;

}  // namespace

ViewTree::ViewTree(Size windowSize, EdgeInsets safeArea) : windowSize_(windowSize), safeArea_(safeArea) {}

ViewTree::~ViewTree() {
  // Updates posted before now find the tree gone.
  weakAnchor_.invalidate();
  if (root_) root_->unmount();
  root_.reset();
}

EdgeInsets ViewTree::safeArea() const {
  EdgeInsets insets = safeArea_;
  insets.bottom = std::max(insets.bottom, keyboardHeight());
  return insets;
}

Rect ViewTree::safeRect() const {
  EdgeInsets insets = safeArea();
  return {{insets.leading, insets.top},
          {windowSize_.width - insets.horizontal(), windowSize_.height - insets.vertical()}};
}

void ViewTree::setRoot(AnyView root) {
  auto env = std::make_shared<EnvironmentValues>();
  env->safeAreaInsets = safeArea_;
  env->windowSize = windowSize_;
  if (!root_ || !Node::sameIdentity(root_->view(), root)) {
    if (root_) root_->unmount();
    root_ = std::make_unique<Node>(*this, nullptr, root);
  }
  root_->update(std::move(root), std::move(env));
  runEvents();
  update();
}

void ViewTree::resize(Size windowSize, EdgeInsets safeArea) {
  if (windowSize == windowSize_ && safeArea == safeArea_) return;
  windowSize_ = windowSize;
  safeArea_ = safeArea;
  setNeedsLayout();
  // The root keeps its identity, so every node keeps its state while the environment takes the new size.
  if (root_) setRoot(root_->view());
}

void ViewTree::noteDirty(Node* node) {
  YUMBORA_DCHECK(platform::foundation::RunLoop::main().isLoopThread(), "a view was marked changed off the main thread");
  dirty_.push_back(node);
  scheduleUpdate();
}

void ViewTree::forget(Node* node) {
  dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), node), dirty_.end());
  std::replace(rebuilding_.begin(), rebuilding_.end(), node, static_cast<Node*>(nullptr));
  if (focused_ == node) dropFocus();
  if (scrollTarget_ == node) scrollTarget_ = nullptr;
}

void ViewTree::setNeedsLayout() {
  layoutNeeded_ = true;
  // 0 stands for "not placed" in the nodes' caches.
  if (++placementEpoch_ == 0) placementEpoch_ = 1;
  scheduleUpdate();
}

void ViewTree::scheduleUpdate() {
  if (scheduled_ || updating_) return;
  scheduled_ = true;
  platform::foundation::RunLoop::main().post([tree = weakAnchor_.ref()] {
    if (!tree) return;
    tree->scheduled_ = false;
    tree->update();
  });
}

void ViewTree::enqueue(platform::foundation::OnceFunction<void()> event) { events_.push_back(std::move(event)); }

void ViewTree::runEvents() {
  ++eventsRunning_;
  struct Done {
    int& running;
    ~Done() { --running; }
  } done{eventsRunning_};
  while (!events_.empty()) {
    auto batch = std::move(events_);
    events_.clear();
    for (auto& event : batch) event();
  }
}

namespace {
// Clears a flag however the scope ends (a body that throws must not leave the tree stuck).
struct FlagScope {
  explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
  ~FlagScope() { flag = false; }
  bool& flag;
};
}  // namespace

void ViewTree::update() {
  YUMBORA_DCHECK(platform::foundation::RunLoop::main().isLoopThread(), "a view tree was updated off the main thread");
  if (updating_) return;
  std::optional<FlagScope> scope(std::in_place, updating_);
  for (int round = 0; round < kMaxReconcileRounds && !dirty_.empty(); ++round) {
    rebuildDirty();
    runEvents();
  }
  scope.reset();
  if (!dirty_.empty()) scheduleUpdate();
  if (layoutNeeded_) layoutAndDraw();
}

namespace {
// The child positions from the root down to `node`: comparing them orders nodes as a top-down walk meets them.
std::vector<std::size_t> treePath(const Node* node) {
  std::vector<std::size_t> path;
  for (; node->parent(); node = node->parent()) {
    const auto& siblings = node->parent()->children();
    auto at = std::find_if(siblings.begin(), siblings.end(), [node](const auto& c) { return c.get() == node; });
    path.push_back(std::size_t(at - siblings.begin()));
  }
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

void ViewTree::rebuildDirty() {
  rebuilding_ = std::move(dirty_);
  dirty_.clear();
  // Top-down, in the order of a walk from the root: rebuilding a node brings its whole subtree up to date,
  // its dirty descendants included, which are then skipped.
  if (rebuilding_.size() > 1) {
    std::vector<std::pair<std::vector<std::size_t>, Node*>> ordered;
    ordered.reserve(rebuilding_.size());
    for (Node* n : rebuilding_) ordered.emplace_back(treePath(n), n);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < ordered.size(); ++i) rebuilding_[i] = ordered[i].second;
  }
  for (std::size_t i = 0; i < rebuilding_.size(); ++i) {
    Node* n = rebuilding_[i];
    if (n && n->isDirty() && attached(n)) n->rebuild();
  }
  rebuilding_.clear();
}

bool ViewTree::attached(const Node* node) const {
  while (node->parent()) node = node->parent();
  return node == root_.get();
}

void ViewTree::layoutAndDraw() {
  layoutNeeded_ = false;
  if (!root_) return;
  std::optional<FlagScope> scope(std::in_place, updating_);
  Rect safe = safeRect();
  // The root takes its own size, centred in the safe area.
  Size size = root_->measure(ProposedSize::of(safe.size));
  root_->place(
      {{safe.minX() + (safe.width() - size.width) / 2, safe.minY() + (safe.height() - size.height) / 2}, size});
  root_->resolvePreferences();
  displayList_ = DisplayList{};
  displayList_.size = windowSize_;
  root_->draw(displayList_);
  ++frameCount_;
  // Views that build their content during layout (GeometryReader) laid it out in this same pass.
  layoutNeeded_ = false;
  scope.reset();
  runEvents();
  if (onFrame) onFrame();
  if (trimAfterFrame_) {
    trimAfterFrame_ = false;
    // Right away, so the next screen builds in what the last one gave back; once idle, for what it still freed
    // in the tasks after it went.
    MemoryTrim::run();
    MemoryTrim::runWhenIdle();
  }
  if (!dirty_.empty()) scheduleUpdate();
}

namespace {
bool finite(const Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height);
}
}  // namespace

void ViewTree::checkInvariants() const {
  if (!root_) return;
  YUMBORA_CHECK(root_->parent() == nullptr, "the root has a parent");
  std::vector<const Node*> pending{root_.get()};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    YUMBORA_CHECK(&node->tree() == this, "a node of another tree hangs in this one");
    Node::Lifecycle life = node->lifecycle();
    YUMBORA_CHECK(
        life == Node::Lifecycle::Mounted || life == Node::Lifecycle::Stale || life == Node::Lifecycle::Deferred,
        "a node in the tree is not mounted");
    YUMBORA_CHECK(!node->isDirty() || std::find(dirty_.begin(), dirty_.end(), node) != dirty_.end(),
                  "a changed node is not waiting for the next update");
    YUMBORA_CHECK(finite(node->frame()), "a node was placed at a frame that is not finite");
    for (const auto& child : node->children()) {
      YUMBORA_CHECK(child->parent() == node, "a child does not name its parent");
      YUMBORA_CHECK(child->depth() == node->depth() + 1, "a child's depth is not one below its parent's");
      pending.push_back(child.get());
    }
  }
}

void ViewTree::dropFocus() {
  focused_ = nullptr;
  // The keyboard goes down with the focus.
  setNeedsLayout();
}

void ViewTree::setFocus(Node* node) {
  Node* previous = focused_;
  if (previous == node) return;
  focused_ = node;
  if (!previous != !node) setNeedsLayout();
  // Every focus state tied to the input that lost focus lets go of it; those of the new input take it.
  if (previous)
    for (const auto& b : previous->environment().focusBindings) b.setFocused(false);
  if (node)
    for (const auto& b : node->environment().focusBindings) b.setFocused(true);
}

void ViewTree::setOnScreenKeyboard(bool shown) {
  if (onScreenKeyboard_ == shown) return;
  onScreenKeyboard_ = shown;
  if (focused_) setNeedsLayout();
}

}  // namespace platform::ui
