#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/foundation/Check.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/core/RetainedState.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/state/PropertyHost.h"

namespace platform::ui {

class Primitive;
class ViewTree;

// A preference value of a subtree with its key's reduce step.
struct PreferenceValue {
  std::any value;
  std::function<void(std::any& value, const std::any& next)> reduce;
};

// One view's place in the retained tree: its identity, state, environment, children and frame.
//
// Lifecycle: a node is Created by its parent's reconciliation for a view whose identity (type plus explicit
// id, or type plus position) no earlier child had; update() mounts it (or defers a lazy row), and later values
// of the same identity update it in place, keeping its state. A change to what its body reads makes it Stale
// until the tree's next update builds it again. A node whose identity is gone is unmounted (disappear
// callbacks, storage detached) and destroyed at once; it never returns. Threading: main thread only, like its
// tree. Ownership: the parent owns it through its children; its property storage is shared with the State
// and StateObject values bound to it (which see it only as a PropertyHost) and stops reaching it once it is
// unmounted; the built-in's own data (RetainedState) lives and dies with it.
class Node final : public PropertyHost {
public:
  Node(ViewTree& tree, Node* parent, AnyView view);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  ViewTree& tree() const { return tree_; }
  Node* parent() const { return parent_; }
  const AnyView& view() const { return view_; }
  // The built-in this node shows, or null for a composite view.
  const Primitive* primitive() const { return primitive_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // The child a built-in placed at `index` (its second child is its overlay, say); checked.
  Node& child(std::size_t index) const {
    YUMBORA_DCHECK(index < children_.size(), "a built-in asked for a child it does not have");
    return *children_[index];
  }
  const EnvironmentValues& environment() const override { return *environment_; }
  // The same values as shared: the same pointer while the node's environment has not changed.
  const std::shared_ptr<const EnvironmentValues>& sharedEnvironment() const { return environment_; }
  int depth() const { return depth_; }
  // "VStack", "Text", or the composite view's own type name.
  std::string typeName() const;

  // Takes a new value of this view (same identity) and brings the subtree up to date, with values shared with the
  // parent: a node whose built-in sets nothing shares them on.
  void update(AnyView view, std::shared_ptr<const EnvironmentValues> inherited);
  // Re-evaluates this node with its current value (after its state changed).
  void rebuild();
  // Makes a built node Stale, to be built again in the tree's next update. A deferred row has nothing to
  // rebuild: it is built from its value when it is realized.
  void markDirty() override;
  // Where the node is in its life; every move is checked. Created: not yet given its value. Deferred: a row of
  // a lazy stack that is not needed (not yet, or no longer); it keeps its value but has no body, children or
  // size. Mounted: built and up to date (a deferred row becomes Mounted when realized). Stale: built,
  // but what its body read changed; the tree's next update builds it again. Unmounted: left the tree, its
  // storage detached; it is destroyed next and never comes back.
  enum class Lifecycle { Created, Deferred, Mounted, Stale, Unmounted };
  Lifecycle lifecycle() const { return lifecycle_; }
  bool isDeferred() const { return lifecycle_ == Lifecycle::Deferred; }
  // Builds a deferred row; from then on it updates as any other node while it stays in the tree.
  void realize();
  // Lets a built row of a lazy stack go far from the visible area: what it built leaves the tree (disappearing,
  // its state and pictures with it) and it waits, deferred, to be built again from its value. `size`, the size
  // it was laid out at, stands in for it meanwhile, so the rows around it stay where they are.
  void release(Size size);
  // The size a released row had; nothing for a row never built.
  std::optional<Size> releasedSize() const { return releasedSize_; }
  bool isDirty() const { return lifecycle_ == Lifecycle::Stale; }
  // Brings the children to `views`, keeping the nodes whose identity matches. Used by update and by views
  // that build their children during layout (GeometryReader).
  void reconcileChildren(std::vector<AnyView> views);
  // Whether a node showing `a` may go on to show `b` (same type, same explicit identity or none).
  static bool sameIdentity(const AnyView& a, const AnyView& b);

  // Dynamic property storage by declaration slot.
  std::shared_ptr<PropertyStorage>& slot(std::size_t index) override;
  // Per-node data of the built-in (scroll offset, last compared value), of the one type the built-in keeps.
  RetainedState& primitiveState() { return primitiveState_; }
  const RetainedState& primitiveState() const { return primitiveState_; }

  // Layout. Sizes are cached per proposal until the subtree changes.
  Size measure(ProposedSize proposal);
  void place(Rect frame);
  // In window points, however far the scroll views around it moved since it was placed.
  Rect frame() const { return movedBy_ ? frame_.offsetBy(movedBy_->contentOffset()) : frame_; }
  // Moves every node below this one by `delta` at once, as placing them again moved by `delta` would; only on a
  // node whose built-in offsets its content.
  void moveContent(Point delta);
  // The children a container lays out: Group and ForEach contribute theirs.
  std::vector<Node*> layoutChildren();
  // Calls `f` with each of those children in order, gathering none of them.
  template <class F>
  void forEachLayoutChild(const F& f);
  double layoutPriority() const;
  void invalidateLayout();
  bool isTransparent() const {
    if (primitive_) return primitiveTransparent_;
    return children_.size() == 1 && children_[0]->isTransparent();
  }

  void draw(DisplayList& list);
  // The deepest node whose content is under `point`, in drawing order (last drawn first). Strips that take
  // only drags are seen only by a hit test for a drag.
  Node* hitTest(Point point, bool forDrag = false);
  // Where a point of this node's layout space is drawn, after the transforms of its ancestors.
  Point drawnPoint(Point laidOut) const;
  // The box around where this node's content is drawn, the offsets, scales and rotations around it applied.
  Rect drawnFrame() const;
  bool allowsHitTesting() const;

  // Preferences of this subtree, merged by their keys' reduce step.
  std::map<std::type_index, PreferenceValue>& preferences() { return preferences_; }
  // Merges the children's preferences into this node's and lets the built-in write or read its own; a subtree
  // unchanged since it was last resolved keeps what it had.
  void resolvePreferences();

private:
  friend class ViewTree;
  void bindProperties();
  // Takes the value and builds the body or the built-in's children (update, and realize for a deferred row).
  void build(AnyView view, std::shared_ptr<const EnvironmentValues> inherited);
  void unmount();
  void moveTo(Lifecycle next);
  // Works out preferencesBelow_ from the built-in and the children, once they are built.
  void notePreferencesBelow();

  ViewTree& tree_;
  Node* parent_;
  int depth_;
  Lifecycle lifecycle_ = Lifecycle::Created;
  AnyView view_;
  const Primitive* primitive_ = nullptr;
  // Whether the built-in lends its children to its container (read often while laying out and moving
  // subtrees; kept here so that the built-in itself is not visited for it).
  bool primitiveTransparent_ = false;
  // How the built-in sizes, read on every measure: the child whose answers are its own (-1: none), and the
  // lengths of a proposal its answer depends on.
  std::int8_t sizingChild_ = -1;
  bool readsOfferedWidth_ = true;
  bool readsOfferedHeight_ = true;
  // Whether a view of this subtree writes or reads preferences (true once one is built in it, until this node
  // is built again): a subtree without one is not walked to resolve them.
  bool preferencesBelow_ = false;
  // Whether this node or one below it cannot reuse its placement.
  bool placesEveryPass_ = false;
  // Whether no node of this subtree places by position, so the whole moves with its frame.
  bool movesWhole_ = false;
  std::optional<Size> releasedSize_;
  // What a layout pass or a moved subtree reads of every node comes first, so it takes few cache lines.
  std::vector<std::unique_ptr<Node>> children_;
  Rect frame_;
  // The nearest ancestor that offsets its content, which frame_ is kept relative to, or null (frame_ is then in
  // window points). Fixed when the node is made: its parent's built-in is known by then.
  Node* movedBy_;
  // On a node that offsets its content: how far everything below it moved since it was placed.
  Point contentMoved_;
  // What layout worked out for this subtree, cleared on this node and its ancestors whenever it changes.
  struct LayoutCache {
    // A proposal as the cache keeps it: each length's bits (zero always positive), or a pattern no
    // arithmetic makes for an unspecified length, so that comparing is two integer compares.
    struct OfferKey {
      std::uint64_t width, height;
      static constexpr std::uint64_t kUnspecified = 0x7ff4'0000'0000'0001;
      static std::uint64_t lengthKey(const std::optional<double>& length) {
        return length ? std::bit_cast<std::uint64_t>(*length + 0.0) : kUnspecified;
      }
      // The proposal as a view that reads only some of its lengths sees it.
      static OfferKey of(const ProposedSize& p, bool readsWidth, bool readsHeight) {
        return {readsWidth ? lengthKey(p.width) : kUnspecified, readsHeight ? lengthKey(p.height) : kUnspecified};
      }
      bool operator==(const OfferKey&) const = default;
    };
    // The tree's placement epoch of the last placement, which still holds for frame_ while no layout pass
    // for a new viewport or safe area began; 0 while not placed since the last change.
    unsigned placedEpoch = 0;
    bool preferencesResolved = false;
    // Whether a node that keeps no sizes of its own (it answers with a child's) was measured.
    bool measured = false;
    std::uint8_t inlineCount = 0;
    std::optional<double> priority;
    // Sizes by proposal: the first few inside the node, the proposals apart from the sizes so that a
    // lookup reads little; the rest beside it.
    static constexpr std::size_t kInlineSizes = 4;
    std::array<OfferKey, kInlineSizes> inlineOffers;
    std::array<Size, kInlineSizes> inlineSizes;
    std::vector<std::pair<OfferKey, Size>> moreSizes;
    const Size* find(const OfferKey& offer) const {
      for (std::size_t i = 0; i < inlineCount; ++i)
        if (inlineOffers[i] == offer) return &inlineSizes[i];
      for (const auto& [known, size] : moreSizes)
        if (known == offer) return &size;
      return nullptr;
    }
    void add(const OfferKey& offer, Size size) {
      if (inlineCount < kInlineSizes) {
        inlineOffers[inlineCount] = offer;
        inlineSizes[inlineCount] = size;
        ++inlineCount;
      } else {
        // A view inside nested stacks is asked for many sizes (each stack asks three and places once).
        if (moreSizes.capacity() == 0) moreSizes.reserve(2 * kInlineSizes);
        moreSizes.emplace_back(offer, size);
      }
    }
    bool empty() const {
      return inlineCount == 0 && !measured && !priority && !preferencesResolved && placedEpoch == 0;
    }
    void clear() {
      inlineCount = 0;
      measured = false;
      moreSizes.clear();
      priority.reset();
      preferencesResolved = false;
      placedEpoch = 0;
    }
  };
  mutable LayoutCache layoutCache_;
  // Moves this placed subtree by `delta`, as placing it again at its frame moved by `delta` would.
  void shiftBy(Point delta);
  // How far the content below this node moved, with the scroll views around it: what frames below it add.
  Point contentOffset() const {
    Point total = contentMoved_;
    for (const Node* n = movedBy_; n; n = n->movedBy_) total = total + n->contentMoved_;
    return total;
  }
  std::shared_ptr<const EnvironmentValues> inherited_;
  std::shared_ptr<const EnvironmentValues> environment_;
  std::vector<std::shared_ptr<PropertyStorage>> slots_;
  RetainedState primitiveState_;
  std::map<std::type_index, PreferenceValue> preferences_;
};

template <class F>
void Node::forEachLayoutChild(const F& f) {
  for (const auto& child : children_) {
    if (!child->isTransparent()) {
      f(*child);
      continue;
    }
    Node* group = child.get();
    while (!group->primitive_ && group->children_.size() == 1) group = group->children_[0].get();
    group->forEachLayoutChild(f);
  }
}

}  // namespace platform::ui
