#include "platform/ui/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/foundation/Check.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/render/ShapeContains.h"
#include "platform/ui/state/DynamicProperty.h"

namespace platform::ui {

namespace {
std::string demangledName(const std::type_index& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  auto templateStart = name.find('<');
  auto lastColon = name.rfind("::", templateStart);
  return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}
}  // namespace

namespace {
const std::shared_ptr<const EnvironmentValues>& noEnvironment() {
  static const auto none = std::make_shared<const EnvironmentValues>();
  return none;
}
}  // namespace

Node::Node(ViewTree& tree, Node* parent, AnyView view)
    : tree_(tree),
      parent_(parent),
      depth_(parent ? parent->depth_ + 1 : 0),
      view_(std::move(view)),
      movedBy_(!parent                                                      ? nullptr
               : parent->primitive_ && parent->primitive_->offsetsContent() ? parent
                                                                            : parent->movedBy_),
      inherited_(noEnvironment()),
      environment_(noEnvironment()) {}

Node::~Node() { tree_.forget(this); }

std::string Node::typeName() const {
  return primitive_ ? primitive_->typeName() : demangledName(view_.content().type());
}

std::shared_ptr<PropertyStorage>& Node::slot(std::size_t index) {
  if (slots_.size() <= index) slots_.resize(index + 1);
  return slots_[index];
}

void Node::bindProperties() {
  const auto& properties = view_.content().properties();
  for (std::size_t i = 0; i < properties.size(); ++i) properties[i]->bind(*this, i);
}

namespace {
bool transparentValue(const AnyView& view) {
  const Primitive* p = view.content().asPrimitive();
  return p && p->isTransparent();
}

// What a row hands down: the rows below it are not deferred. The rows of one list share the values it gives.
const std::shared_ptr<const EnvironmentValueChange>& rowsNotDeferred() {
  static const std::shared_ptr<const EnvironmentValueChange> change =
      std::make_shared<const detail::SetEnvironmentValue<detail::SetsMember<&EnvironmentValues::defersRows>, bool>>(
          false);
  return change;
}
}  // namespace

void Node::moveTo(Lifecycle next) {
  using enum Lifecycle;
  [[maybe_unused]] bool allowed = false;
  switch (next) {
    case Created:
      break;
    // A row waits to be needed before it is built, or again once it was let go.
    case Deferred:
      allowed = lifecycle_ != Unmounted;
      break;
    case Mounted:
      allowed = lifecycle_ != Unmounted;
      break;
    case Stale:
      allowed = lifecycle_ == Mounted;
      break;
    case Unmounted:
      allowed = lifecycle_ != Unmounted;
      break;
  }
  YUMBORA_DCHECK(allowed, "a node moved in its life where it cannot go (used again after leaving the tree?)");
  lifecycle_ = next;
}

void Node::realize() {
  if (lifecycle_ == Lifecycle::Deferred) build(view_, inherited_);
}

void Node::release(Size size) {
  if (lifecycle_ != Lifecycle::Mounted && lifecycle_ != Lifecycle::Stale) return;
  for (auto& child : children_) child->unmount();
  children_.clear();
  if (primitive_) primitive_->willUnmount(*this);
  for (auto& storage : slots_)
    if (storage) storage->detach();
  slots_.clear();
  if (tree_.focused_ == this) tree_.dropFocus();
  primitive_ = nullptr;
  primitiveTransparent_ = false;
  sizingChild_ = -1;
  primitiveState_ = RetainedState{};
  preferences_.clear();
  preferencesBelow_ = false;
  environment_ = inherited_;
  releasedSize_ = size;
  moveTo(Lifecycle::Deferred);
  invalidateLayout();
}

void Node::update(AnyView view, std::shared_ptr<const EnvironmentValues> inherited) {
  YUMBORA_DCHECK(lifecycle_ != Lifecycle::Unmounted, "a node that left the tree was given a new value");
  YUMBORA_DCHECK(inherited != nullptr, "a node was given no environment");
  bool neverBuilt = lifecycle_ == Lifecycle::Created || lifecycle_ == Lifecycle::Deferred;
  if (inherited->defersRows && neverBuilt && !transparentValue(view)) {
    view_ = std::move(view);
    environment_ = inherited;
    inherited_ = std::move(inherited);
    moveTo(Lifecycle::Deferred);
    invalidateLayout();
    return;
  }
  build(std::move(view), std::move(inherited));
}

void Node::build(AnyView view, std::shared_ptr<const EnvironmentValues> inherited) {
  bool first = lifecycle_ == Lifecycle::Created || lifecycle_ == Lifecycle::Deferred;
  bool transparent = transparentValue(view);
  const Primitive* previous = primitive_;
  // Keeps the previous value alive until didUpdate has compared against it.
  std::shared_ptr<const ViewContent> keepPrevious = view_.contentPointer();
  view_ = std::move(view);
  primitive_ = view_.content().asPrimitive();
  primitiveTransparent_ = transparent;
  std::optional<std::size_t> sizingChild = primitive_ ? primitive_->sizingChild() : std::nullopt;
  sizingChild_ = sizingChild ? std::int8_t(*sizingChild) : std::int8_t(-1);
  inherited_ = std::move(inherited);
  EnvironmentEdit environment(inherited_);
  // Only the rows themselves are deferred, not what they contain.
  if (!transparent && environment->defersRows) environment.apply(rowsNotDeferred());
  if (primitive_) primitive_->adjustEnvironment(environment);
  environment_ = std::move(environment).take();
  const Primitive::OfferReads reads = primitive_ ? primitive_->offerReads(*this) : Primitive::OfferReads{};
  readsOfferedWidth_ = reads.width;
  readsOfferedHeight_ = reads.height;
  // Mounted before the body runs: a change the body itself makes marks the node Stale again.
  moveTo(Lifecycle::Mounted);
  invalidateLayout();
  if (primitive_) {
    reconcileChildren(primitive_->childrenFor(*this));
  } else {
    bindProperties();
    reconcileChildren({view_.content().body()});
  }
  notePreferencesBelow();
  if (primitive_) {
    primitive_->didUpdate(*this, first ? nullptr : previous);
    if (first) primitive_->didMount(*this);
  }
}

void Node::notePreferencesBelow() {
  preferencesBelow_ = primitive_ && primitive_->resolvesPreferences();
  for (const auto& child : children_) preferencesBelow_ = preferencesBelow_ || child->preferencesBelow_;
  if (!preferencesBelow_) return;
  // Ancestors built before this subtree had one now walk down to it.
  for (Node* n = parent_; n && !n->preferencesBelow_; n = n->parent_) n->preferencesBelow_ = true;
}

void Node::rebuild() { update(view_, inherited_); }

void Node::markDirty() {
  YUMBORA_DCHECK(lifecycle_ != Lifecycle::Unmounted, "a node that left the tree was marked dirty");
  if (lifecycle_ != Lifecycle::Mounted) return;
  moveTo(Lifecycle::Stale);
  tree_.noteDirty(this);
}

namespace {

// Who a child is: its type and explicit identity (ForEach ids, .id()), or its type and position. Read from the
// values themselves, so comparing builds nothing.
struct ChildKey {
  std::type_index type;
  std::string_view id;
  std::size_t position;

  auto tie() const { return std::tie(type, id, position); }
  bool operator==(const ChildKey& other) const { return tie() == other.tie(); }
  bool operator<(const ChildKey& other) const { return tie() < other.tie(); }
};

ChildKey keyOf(const AnyView& view, std::size_t position) {
  const Primitive* p = view.content().asPrimitive();
  std::string_view id = p ? p->identity() : std::string_view();
  return {view.content().type(), id, id.empty() ? position : 0};
}

}  // namespace

bool Node::sameIdentity(const AnyView& a, const AnyView& b) { return keyOf(a, 0) == keyOf(b, 0); }

void Node::reconcileChildren(std::vector<AnyView> views) {
  std::vector<std::unique_ptr<Node>> previous = std::move(children_);
  children_.clear();
  children_.reserve(views.size());
  // Children with an explicit identity may have moved; the others match by position alone.
  std::multimap<ChildKey, std::size_t> explicitlyNamed;
  for (std::size_t i = 0; i < previous.size(); ++i) {
    ChildKey key = keyOf(previous[i]->view_, i);
    if (!key.id.empty()) explicitlyNamed.emplace(key, i);
  }
  for (std::size_t i = 0; i < views.size(); ++i) {
    ChildKey key = keyOf(views[i], i);
    std::unique_ptr<Node> child;
    if (key.id.empty()) {
      if (i < previous.size() && previous[i] && keyOf(previous[i]->view_, i) == key) child = std::move(previous[i]);
    } else if (auto it = explicitlyNamed.lower_bound(key); it != explicitlyNamed.end() && it->first == key) {
      child = std::move(previous[it->second]);
      explicitlyNamed.erase(it);
    }
    if (!child) child = std::make_unique<Node>(tree_, this, views[i]);
    child->update(std::move(views[i]), environment_);
    children_.push_back(std::move(child));
  }
  for (auto& gone : previous)
    if (gone) gone->unmount();
  invalidateLayout();
}

void Node::unmount() {
  for (auto& child : children_) child->unmount();
  if (primitive_) primitive_->willUnmount(*this);
  for (auto& storage : slots_)
    if (storage) storage->detach();
  if (tree_.focused_ == this) tree_.dropFocus();
  moveTo(Lifecycle::Unmounted);
}

// Layout

void Node::invalidateLayout() {
  layoutCache_.clear();
  // An ancestor without caches was invalidated since it was last laid out, and so were its ancestors. A group
  // or ForEach keeps none, never laid out itself (its container lays out what it lends), and is passed over.
  for (Node* n = parent_; n && (!n->layoutCache_.empty() || n->isTransparent()); n = n->parent_)
    n->layoutCache_.clear();
  tree_.layoutNeeded_ = true;
}

std::vector<Node*> Node::layoutChildren() {
  std::vector<Node*> out;
  out.reserve(children_.size());
  forEachLayoutChild([&out](Node& child) { out.push_back(&child); });
  return out;
}

double Node::layoutPriority() const {
  if (layoutCache_.priority) return *layoutCache_.priority;
  std::optional<double> own = primitive_ ? primitive_->layoutPriority() : std::nullopt;
  if (!own) {
    // The child a primitive names, or an only child.
    const std::optional<std::size_t> named = primitive_ ? primitive_->priorityChild() : std::nullopt;
    const std::size_t index = named.value_or(0);
    own = (named || children_.size() == 1) && index < children_.size() ? children_[index]->layoutPriority() : 0;
  }
  layoutCache_.priority = own;
  return *own;
}

Size Node::measure(ProposedSize proposal) {
  if (lifecycle_ == Lifecycle::Deferred) return {};
  // A composite view or a modifier that answers as its child keeps no sizes: the child's cache has them.
  if (!primitive_ || sizingChild_ >= 0) {
    layoutCache_.measured = true;
    const std::size_t sizing = primitive_ ? std::size_t(sizingChild_) : 0;
    return sizing < children_.size() ? children_[sizing]->measure(proposal) : Size{};
  }
  const LayoutCache::OfferKey offer = LayoutCache::OfferKey::of(proposal, readsOfferedWidth_, readsOfferedHeight_);
  if (const Size* known = layoutCache_.find(offer)) return *known;
  Size size = primitive_->sizeThatFits(proposal, *this);
  layoutCache_.add(offer, size);
  return size;
}

void Node::place(Rect frame) {
  const Rect current = this->frame();
  // Unchanged since it was placed at this frame: its children already sit where they would go again.
  if (layoutCache_.placedEpoch == tree_.placementEpoch_ && frame == current && !placesEveryPass_) return;
  // Unchanged since it was placed at this size, in an earlier pass: the children go where they were, moved
  // with it (a scroll moves most of a screen this way).
  if (layoutCache_.placedEpoch != 0 && frame.size == current.size && movesWhole_ && !placesEveryPass_) {
    shiftBy(frame.origin - current.origin);
    return;
  }
  frame_ = movedBy_ ? frame.offsetBy(Point{} - movedBy_->contentOffset()) : frame;
  // Marked before the children are placed, so a change during this placement (a lazy row built, content
  // read from the size) leaves it marked as to be placed again.
  layoutCache_.placedEpoch = tree_.placementEpoch_;
  if (primitive_)
    primitive_->place(frame, *this);
  else if (!children_.empty())
    children_[0]->place(frame);
  placesEveryPass_ = primitive_ && !primitive_->reusesPlacement();
  movesWhole_ = !primitive_ || !primitive_->placesByPosition(*this);
  // Group and ForEach nodes are never placed: the children they lend their container count.
  forEachLayoutChild([this](Node& child) {
    placesEveryPass_ = placesEveryPass_ || child.placesEveryPass_;
    // A child left unplaced (a row not built, a view not shown) has nothing to move.
    movesWhole_ = movesWhole_ && (child.movesWhole_ || child.layoutCache_.placedEpoch == 0);
  });
}

void Node::shiftBy(Point delta) {
  layoutCache_.placedEpoch = tree_.placementEpoch_;
  // Placed again where it is: what lies below is where it was, and is only marked when it is placed itself.
  if (delta == Point{}) return;
  frame_.origin = frame_.origin + delta;
  if (primitive_ && primitive_->offsetsContent()) {
    contentMoved_ = contentMoved_ + delta;
    return;
  }
  forEachLayoutChild([delta](Node& child) {
    if (child.layoutCache_.placedEpoch != 0) child.shiftBy(delta);
  });
}

void Node::moveContent(Point delta) {
  YUMBORA_DCHECK(primitive_ && primitive_->offsetsContent(),
                 "a node that keeps no offset was asked to move its content");
  contentMoved_ = contentMoved_ + delta;
}

// Preferences

void Node::resolvePreferences() {
  if (layoutCache_.preferencesResolved) return;
  preferences_.clear();
  if (!preferencesBelow_) {
    layoutCache_.preferencesResolved = true;
    return;
  }
  for (auto& child : children_) {
    child->resolvePreferences();
    for (auto& [key, value] : child->preferences_) {
      auto it = preferences_.find(key);
      if (it == preferences_.end())
        preferences_.emplace(key, value);
      else
        it->second.reduce(it->second.value, value.value);
    }
  }
  if (primitive_) primitive_->resolvePreferences(*this);
  layoutCache_.preferencesResolved = true;
}

// Drawing and hit testing

namespace {
// How far beyond a scroll view's bounds views are still drawn (shadows and small offsets reach out).
constexpr double kCullMargin = 100;

bool outside(const Rect& frame, const Rect& visible) {
  Rect grown{{visible.minX() - kCullMargin, visible.minY() - kCullMargin},
             {visible.width() + 2 * kCullMargin, visible.height() + 2 * kCullMargin}};
  if (frame.width() <= 0 || frame.height() <= 0) return !grown.contains(frame.origin);
  return !grown.intersects(frame);
}
}  // namespace

void Node::draw(DisplayList& list) {
  // Group and ForEach nodes are never placed, so only their children can be judged.
  const auto& culls = tree_.drawingCullStack();
  if (!culls.empty() && !isTransparent() && outside(frame(), culls.back())) return;
  if (primitive_) {
    primitive_->draw(*this, list);
  } else {
    for (auto& child : children_) child->draw(list);
  }
}

Point Node::drawnPoint(Point laidOut) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n->primitive_) laidOut = n->primitive_->fromChildSpace(*n, laidOut);
  return laidOut;
}

Rect Node::drawnFrame() const {
  // A modifier around the content (an identifier outside an offset, say) has the content's frame: the content is
  // what is drawn, moved by the transforms between them.
  const Node* shown = this;
  Rect f = frame();
  while (shown->children_.size() == 1 && shown->children_.front()->frame() == f) shown = shown->children_.front().get();
  const Point corners[] = {shown->drawnPoint({f.minX(), f.minY()}), shown->drawnPoint({f.maxX(), f.minY()}),
                           shown->drawnPoint({f.minX(), f.maxY()}), shown->drawnPoint({f.maxX(), f.maxY()})};
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Point& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return {{minX, minY}, Size{maxX - minX, maxY - minY}};
}

bool Node::allowsHitTesting() const { return !primitive_ || primitive_->allowsHitTesting(); }

Node* Node::hitTest(Point point, bool forDrag) {
  if (!allowsHitTesting()) return nullptr;
  Point inner = point;
  if (primitive_) {
    if (!forDrag && primitive_->takesDragsOnly()) return nullptr;
    if (auto area = primitive_->hitArea(*this); area && !shapeContains(*area, point)) return nullptr;
    inner = primitive_->toChildSpace(*this, point);
  }
  for (auto it = children_.rbegin(); it != children_.rend(); ++it)
    if (Node* hit = (*it)->hitTest(inner, forDrag)) return hit;
  if (primitive_ && (primitive_->hitsContent(*this) || (forDrag && primitive_->takesDragsAcrossItsFrame())) &&
      frame().contains(point))
    return this;
  return nullptr;
}

}  // namespace platform::ui
