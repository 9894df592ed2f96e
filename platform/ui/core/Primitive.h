#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/EnvironmentValues.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

class Node;

// A built-in view: it lists its children and lays out, draws and hit-tests them. Its retained data (scroll
// offset, last compared value) lives in its node, never in the value.
class Primitive : public ViewContent {
public:
  std::type_index type() const override { return typeid(*this); }
  const Primitive* asPrimitive() const final { return this; }
  // The name tree dumps and find-by-type use.
  virtual std::string typeName() const = 0;
  virtual std::vector<AnyView> children() const { return {}; }
  // The children as the node's retained data decides them (GeometryReader builds its content for its size).
  virtual std::vector<AnyView> childrenFor(Node&) const { return children(); }
  // Explicit identity (ForEach ids, .id()); views with different identities are different views.
  // A view of the value that lives as long as the value.
  virtual std::string_view identity() const { return {}; }
  // Group and ForEach: their children become the children of the enclosing container.
  virtual bool isTransparent() const { return false; }
  // Sets values for the subtree; an edit through `edit()` copies the inherited values, a read does not.
  virtual void adjustEnvironment(EnvironmentEdit&) const {}

  // Layout: the default lays the children over each other, centred, like a ZStack.
  virtual Size sizeThatFits(ProposedSize proposal, Node& node) const;
  virtual void place(Rect bounds, Node& node) const;
  virtual std::optional<double> layoutPriority() const { return std::nullopt; }
  // Whether placing the view again at the frame it was last placed at, with nothing in its subtree changed
  // since, may be skipped. Built-ins that lay out content the tree does not see change (an imperative view
  // hosted inside, laid out on each pass) answer false, and so does every ancestor for them.
  virtual bool reusesPlacement() const { return true; }
  // Whether where the view lies, not only its size, decides how it lays out its children (it reads the visible
  // area, the safe area or the window, or builds content for its place). A subtree with none of these that
  // is only moved, at the size it had, is moved as a whole instead of laid out again.
  virtual bool placesByPosition(const Node&) const { return false; }
  // Whether the view moves its children by an offset it keeps (a scroll view): the frames of the nodes below it
  // are kept relative to that offset, so moving all of them is one change.
  virtual bool offsetsContent() const { return false; }
  // The child whose layout priority this view passes on when it has none of its own (the only child, or
  // the primary view of an overlay or background).
  virtual std::optional<std::size_t> priorityChild() const { return std::nullopt; }
  // The child whose answer to every proposal is this view's own (a modifier that only draws, names or takes
  // touches): its node asks that child each time instead of keeping sizes of its own.
  virtual std::optional<std::size_t> sizingChild() const { return std::nullopt; }
  // Which lengths of a proposal the view's answer depends on (a frame of fixed width reads no offered width, a
  // spacer only its stack's axis): its node keeps one size for proposals that differ only in the others. Asked
  // once the node has its environment.
  struct OfferReads {
    bool width = true;
    bool height = true;
  };
  virtual OfferReads offerReads(const Node&) const { return {}; }

  virtual void draw(Node& node, DisplayList& list) const;
  // Whether a touch on the view's frame lands on it (text, shapes, images, controls), so a tap there reaches
  // the gesture handlers around it.
  virtual bool hitsContent(const Node&) const { return false; }
  // The outline outside which no touch lands on the view or its children (a clip, a content shape), or none.
  virtual std::optional<Shape> hitArea(const Node&) const { return std::nullopt; }
  virtual bool allowsHitTesting() const { return true; }
  // A strip that only starts drags (the back swipe along a page's edge): taps and the wheel reach what lies
  // under it, as a system edge gesture lets them.
  virtual bool takesDragsOnly() const { return false; }
  // A view a drag moves wherever it starts in its frame (a scroll view, between and around its rows too), while a
  // tap there reaches what lies under it.
  virtual bool takesDragsAcrossItsFrame() const { return false; }
  // Drawing transforms (offset, rotation, scale): a point where the view is drawn to the point in its
  // children's layout space, and back.
  virtual Point toChildSpace(const Node&, Point drawn) const { return drawn; }
  virtual Point fromChildSpace(const Node&, Point laidOut) const { return laidOut; }

  // Called after the node took this value (first time: previous is null), and when the node leaves.
  virtual void didUpdate(Node&, const Primitive* /*previous*/) const {}
  virtual void didMount(Node&) const {}
  virtual void willUnmount(Node&) const {}

  // After the children's preferences were merged into the node's: write or read its own.
  virtual void resolvePreferences(Node&) const {}
  // Whether resolvePreferences does anything: a subtree with no such view has no preferences to merge.
  virtual bool resolvesPreferences() const { return false; }

  // Extra words for the tree dump (texts, colours, fonts).
  virtual std::string describe(const Node&) const { return {}; }
};

}  // namespace platform::ui
