#include "platform/ui/views/Stacks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <memory_resource>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/ui/core/GroupContent.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/LazyLayout.h"

namespace platform::ui {

namespace {

class SpacerView;
bool isStackSpacer(const Node& node);

// Room on the call stack for what one layout step of a stack works out (its children, their sizes and
// demands), so that a stack of a few dozen children takes nothing from the heap; a longer one takes the rest
// from it.
class StackScratch {
public:
  std::pmr::memory_resource* resource() { return &arena_; }

private:
  std::array<std::byte, 2048> bytes_;
  std::pmr::monotonic_buffer_resource arena_{bytes_.data(), bytes_.size()};
};

std::pmr::vector<Node*> gatherLayoutChildren(Node& node, StackScratch& scratch) {
  std::pmr::vector<Node*> items(scratch.resource());
  // As many as its own children, unless a group lends it more.
  items.reserve(node.children().size());
  node.forEachLayoutChild([&items](Node& child) { items.push_back(&child); });
  return items;
}

class StackView final : public Primitive {
public:
  StackView(Axis axis, StackOptions options, std::vector<AnyView> children, bool lazy = false, bool pinned = false)
      : axis_(axis),
        options_(options),
        children_(std::move(children)),
        lazy_(lazy),
        fillsAcross_(lazy && axis == Axis::Vertical),
        pinned_(pinned) {}

  std::string typeName() const override {
    const char* base = axis_ == Axis::Vertical ? "VStack" : "HStack";
    return lazy_ ? std::string("Lazy") + base : base;
  }
  std::vector<AnyView> children() const override { return children_; }
  void adjustEnvironment(EnvironmentEdit& e) const override {
    if (e->stackAxis != axis_) e.setStackAxis(axis_);
    if (lazy_) {
      EnvironmentValues& values = e.edit();
      values.pinnedSectionHeaders = pinned_;
      values.insideLazyContainer = true;
      values.defersRows = true;
    }
  }

  Size sizeThatFits(ProposedSize proposal, Node& node) const override {
    if (lazy_) return answer(proposal, lazySizes(proposal, node, node.layoutChildren()));
    StackScratch scratch;
    auto items = gatherLayoutChildren(node, scratch);
    const ProposedSize shared = sharedProposal(proposal, items, scratch);
    return answer(proposal, distribute(shared, items, scratch));
  }

  // A lazy stack builds the rows near the visible area; once all are built it moves as any stack.
  bool placesByPosition(const Node& node) const override { return lazy_ && hasRowsToBuild(node); }

  void place(Rect bounds, Node& node) const override {
    if (lazy_) {
      auto items = node.layoutChildren();
      const std::vector<Size> sizes = realizeInView(bounds, node, items);
      auto* first = node.primitiveState().find<ShownFirst>();
      const bool watched = first && first->row;
      const double reported = placeInLine(bounds, items, sizes, watched ? first->index : kNoRow);
      // The rows inside the first row that shows, built above what shows, move it as it shows next.
      if (watched) first->shownAt -= reported;
      return;
    }
    StackScratch scratch;
    auto items = gatherLayoutChildren(node, scratch);
    placeInLine(bounds, items,
                distribute(sharedProposal(ProposedSize::of(bounds.size), items, scratch), items, scratch));
  }

private:
  // A stack offered exactly its ideal length along its axis (as a scroll view's content is, once measured)
  // gives every child its own ideal length, as it did when it worked that length out. Sharing the same length
  // out again, least flexible child first, could give a child that needs more than an equal share less than
  // it needs, and cut it.
  ProposedSize sharedProposal(ProposedSize offered, std::span<Node* const> items, StackScratch& scratch) const {
    const auto length = offered.along(axis_);
    if (!length || !std::isfinite(*length)) return offered;
    ProposedSize ideal = offered;
    ideal.along(axis_).reset();
    const double idealLength = along(answer(ideal, distribute(ideal, items, scratch)), axis_);
    return std::abs(idealLength - *length) < 1e-6 ? ideal : offered;
  }

  // The stack's own size: its children's lengths and spacing along the axis, the largest across it.
  Size answer(const ProposedSize& proposal, std::span<const Size> sizes) const {
    double total = spacing() * (sizes.empty() ? 0 : double(sizes.size() - 1));
    double acrossMax = 0;
    for (auto s : sizes) {
      total += along(s, axis_);
      acrossMax = std::max(acrossMax, across(s, axis_));
    }
    Axis other = axis_ == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
    if (fillsAcross_ && proposal.along(other) && std::isfinite(*proposal.along(other)))
      acrossMax = std::max(acrossMax, *proposal.along(other));
    return sizeAlong(axis_, total, acrossMax);
  }

  static constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

  // Places the rows one after another; returns how far the rows inside row `watched` told the scroll view
  // around to follow them as it was placed.
  double placeInLine(Rect bounds, std::span<Node* const> items, std::span<const Size> sizes,
                     std::size_t watched = kNoRow) const {
    double reported = 0;
    double cursor = axis_ == Axis::Horizontal ? bounds.minX() : bounds.minY();
    double acrossLength = across(bounds.size, axis_);
    for (std::size_t i = 0; i < items.size(); ++i) {
      Size s = sizes[i];
      double offsetAcross = (acrossLength - across(s, axis_)) * options_.alignment.value;
      Point origin = axis_ == Axis::Horizontal ? Point{cursor, bounds.minY() + offsetAcross}
                                               : Point{bounds.minX() + offsetAcross, cursor};
      if (!items[i]->isDeferred()) {
        const double before = i == watched ? lazy::pendingShift(*items[i], axis_).value_or(0) : 0;
        items[i]->place({origin, s});
        if (i == watched) reported = lazy::pendingShift(*items[i], axis_).value_or(0) - before;
      }
      cursor += along(s, axis_) + spacing();
    }
    return reported;
  }

  // Looks through Group and ForEach nodes, whose rows are the stack's.
  static bool hasRowsToBuild(const Node& node) {
    return std::any_of(node.children().begin(), node.children().end(), [](const auto& child) {
      return child->isDeferred() || (child->isTransparent() && hasRowsToBuild(*child));
    });
  }

  // The length the stack had when it was let go as a row of an enclosing lazy container (through the
  // wrappers around it, which have its size), if it was.
  static std::optional<double> releasedLength(const Node& node, Axis axis) {
    for (const Node* n = &node; n; n = n->parent()) {
      if (auto size = n->releasedSize()) return along(*size, axis);
      if (!n->parent() || n->parent()->children().size() != 1) break;
    }
    return std::nullopt;
  }

  // Rows of a lazy stack take their ideal length along the axis; a row let go keeps the size it had, and rows
  // never built are estimated at the average of those known (the first row is built when none is). A stack
  // built again after it was let go shares out what its unbuilt rows had of the length it had: the rows it
  // builds then come out where they were, and nothing around it moves.
  std::vector<Size> lazySizes(const ProposedSize& proposal, const Node& node, const std::vector<Node*>& items) const {
    std::vector<Size> sizes(items.size());
    double sum = 0;
    int known = 0;
    auto measureBuilt = [&](std::size_t i) {
      sizes[i] = items[i]->isDeferred() ? *items[i]->releasedSize() : items[i]->measure(offer(std::nullopt, proposal));
      sum += along(sizes[i], axis_);
      ++known;
    };
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!items[i]->isDeferred() || items[i]->releasedSize()) measureBuilt(i);
    if (known == 0 && !items.empty()) {
      items[0]->realize();
      measureBuilt(0);
    }
    double estimate = known ? sum / known : 0;
    if (const auto length = releasedLength(node, axis_); length && known < int(items.size())) {
      const double left = *length - sum - spacing() * double(items.size() - 1);
      estimate = std::max(0.0, left / double(int(items.size()) - known));
    }
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->isDeferred() && !items[i]->releasedSize()) sizes[i] = sizeAlong(axis_, estimate, 0);
    return sizes;
  }

  // The row that rows are counted from while they are built and let go, and where it shows: the first row that
  // shows, which is kept where it is while the rows above it are built; the first row when the stack begins in
  // or below the visible area; past the last row when the stack lies wholly above it (a row of an enclosing lazy
  // stack built there: the enclosing stack took its length before these rows were built, so the stack's end
  // stays where it shows and its whole change of length moves what shows).
  struct Anchor {
    std::size_t row = 0;
    double at = 0;
  };
  Anchor anchorOf(double start, double placedLength, double visibleStart, const std::vector<Size>& sizes) const {
    if (sizes.empty() || start >= visibleStart) return {0, start};
    double at = start;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (at + along(sizes[i], axis_) > visibleStart) return {i, at};
      at += along(sizes[i], axis_) + spacing();
    }
    return {sizes.size(), start + placedLength + spacing()};
  }

  // The row that showed first when the stack was last placed in a scroll view: how far from the stack's start,
  // and where it is to show once the scroll view followed what the rows above it reported (window coordinates,
  // with what the rows inside it reported). While it still shows, it is the anchor of the next placing, kept
  // where it shows however the rows above it came out in between: in the same layout pass at that place (the
  // estimates of rows above it may have followed a row that changed its length), in the pass after at the same
  // distance from the stack's start (the scroll moved the stack and the row as one).
  struct ShownFirst {
    const Node* row = nullptr;
    std::size_t index = 0;
    std::size_t count = 0;
    double offset = 0;
    double shownAt = 0;
    int frame = 0;
  };
  std::optional<Anchor> carriedAnchor(Node& node, const std::vector<Node*>& items, const std::vector<Size>& sizes,
                                      double start, double pending, lazy::Span visible) const {
    const auto* first = node.primitiveState().find<ShownFirst>();
    const int frame = node.tree().frameCount();
    if (!first || (first->frame != frame && first->frame != frame - 1) || first->count != items.size() ||
        first->index >= items.size() || items[first->index] != first->row)
      return std::nullopt;
    const double at = first->frame == frame ? first->shownAt + pending : start + first->offset;
    if (at + along(sizes[first->index], axis_) <= visible.start || at >= visible.end) return std::nullopt;
    return Anchor{first->index, at};
  }

  // Where the first row shows, counted back from the anchor.
  double shownStart(const std::vector<Size>& sizes, Anchor anchor) const {
    double at = anchor.at;
    for (std::size_t i = 0; i < anchor.row; ++i) at -= along(sizes[i], axis_) + spacing();
    return at;
  }

  // Builds the unbuilt rows that reach into `span` where they show, walking out both ways from the anchor up to
  // the first rows past the span's ends: a change of the estimate far from the visible area moves no row near
  // it, so only the rows that really come near it are built. Whether it built any.
  bool buildNear(const std::vector<Node*>& items, const std::vector<Size>& sizes, lazy::Span span,
                 Anchor anchor) const {
    bool built = false;
    auto build = [&](std::size_t i, double at) {
      if (!items[i]->isDeferred() || !span.reaches(at, along(sizes[i], axis_))) return;
      items[i]->realize();
      built = true;
    };
    // Rows overlapping by a negative spacing may come back into the span after one that left it.
    const bool inOrder = spacing() >= 0;
    double cursor = anchor.at;
    for (std::size_t i = anchor.row; i < items.size() && (cursor <= span.end || !inOrder); ++i) {
      build(i, cursor);
      cursor += along(sizes[i], axis_) + spacing();
    }
    cursor = anchor.at;
    for (std::size_t i = anchor.row; i-- > 0;) {
      cursor -= along(sizes[i], axis_) + spacing();
      if (inOrder && cursor + along(sizes[i], axis_) < span.start) break;
      build(i, cursor);
    }
    return built;
  }

  // Builds the rows that fall in or near the visible area and lets go of those far from it, both by where they
  // show once the enclosing scroll view followed the rows above what shows; when that changes the stack's
  // length, the enclosing layout runs again with the real sizes.
  std::vector<Size> realizeInView(Rect bounds, Node& node, const std::vector<Node*>& items) const {
    // Rows placed now show as far back as the enclosing scroll view is yet to follow what the containers placed
    // before this one reported: they are built, kept and let go by where they show.
    const std::optional<double> pending = lazy::pendingShift(node, axis_);
    auto showing = [shift = pending.value_or(0)](lazy::Span span) {
      return lazy::Span{span.start + shift, span.end + shift};
    };
    const lazy::Span span = showing(lazy::buildSpan(node, axis_));
    const lazy::Span visible = showing(lazy::visibleSpan(node, axis_));
    const ProposedSize proposal = ProposedSize::of(bounds.size);
    std::vector<Size> sizes = lazySizes(proposal, node, items);
    const double start = axis_ == Axis::Horizontal ? bounds.minX() : bounds.minY();
    const double placedLength = along(bounds.size, axis_);
    std::optional<Anchor> carried;
    if (pending) carried = carriedAnchor(node, items, sizes, start, *pending, visible);
    const Anchor anchor = carried ? *carried : anchorOf(start, placedLength, visible.start, sizes);
    for (int round = 0; round < lazy::kRealizeRounds && buildNear(items, sizes, span, anchor); ++round)
      sizes = lazySizes(proposal, node, items);
    // The rows are placed from the stack's start: what shows moves by how far that is from where they show.
    const double shown = shownStart(sizes, anchor);
    lazy::reportShift(node, axis_, start - shown);
    const lazy::Span kept = showing(lazy::keepSpan(node, axis_));
    ShownFirst first;
    double cursor = shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
      double length = along(sizes[i], axis_);
      if (!first.row && cursor + length > visible.start && cursor < visible.end)
        first = {items[i], i, items.size(), cursor - shown, cursor - pending.value_or(0), node.tree().frameCount()};
      if (!items[i]->isDeferred() && !kept.reaches(cursor, length) && lazy::mayRelease(*items[i]))
        items[i]->release(sizes[i]);
      cursor += length + spacing();
    }
    node.primitiveState().set(first);
    double total = spacing() * (items.empty() ? 0 : double(items.size() - 1));
    for (auto s : sizes) total += along(s, axis_);
    lazy::relayoutIfLengthChanged(node, placedLength, total);
    return sizes;
  }

  double spacing() const { return options_.spacing.value_or(kDefaultStackSpacing); }

  ProposedSize offer(std::optional<double> alongLength, const ProposedSize& proposal) const {
    ProposedSize p = proposal;
    p.along(axis_) = alongLength;
    return p;
  }

  // The size each child takes: the least flexible first, within each layout priority from the highest, each
  // offered an equal share of what is left.
  std::pmr::vector<Size> distribute(const ProposedSize& proposal, std::span<Node* const> items,
                                    StackScratch& scratch) const {
    std::pmr::vector<Size> sizes(items.size(), scratch.resource());
    auto alongOffer = proposal.along(axis_);
    if (!alongOffer) {
      for (std::size_t i = 0; i < items.size(); ++i) sizes[i] = items[i]->measure(offer(std::nullopt, proposal));
      return sizes;
    }
    double remaining = *alongOffer - spacing() * (items.empty() ? 0 : double(items.size() - 1));
    // What each child takes at least, how much more it can take, and in which turn: one record a child.
    struct Demand {
      double minimum, flexibility, priority;
      bool spacer;
      std::size_t index;
    };
    std::pmr::vector<Demand> demands(items.size(), scratch.resource());
    double highest = -kInfinity;
    for (std::size_t i = 0; i < items.size(); ++i) {
      demands[i] = {0, 0, items[i]->layoutPriority(), isStackSpacer(*items[i]), i};
      highest = std::max(highest, demands[i].priority);
    }
    // A child's least length counts where a higher priority holds it back, and its flexibility orders it among
    // others of its priority: one alone in the highest priority needs neither, and is measured only at its share
    // (a long text then lays out once, not also as narrow and as wide as it can be).
    for (auto& demand : demands) {
      const bool alone = std::count_if(demands.begin(), demands.end(),
                                       [&](const Demand& other) { return other.priority == demand.priority; }) == 1;
      if (alone && demand.priority == highest) continue;
      Node* item = items[demand.index];
      demand.minimum = along(item->measure(offer(0.0, proposal)), axis_);
      demand.flexibility = along(item->measure(offer(kInfinity, proposal)), axis_) - demand.minimum;
    }
    // Children that tie keep their order (the index decides last), with no buffer to sort through.
    std::sort(demands.begin(), demands.end(), [](const Demand& a, const Demand& b) {
      if (a.priority != b.priority) return a.priority > b.priority;
      if (a.spacer != b.spacer) return b.spacer;
      if (a.flexibility < b.flexibility) return true;
      if (b.flexibility < a.flexibility) return false;
      return a.index < b.index;
    });
    std::size_t i = 0;
    while (i < demands.size()) {
      std::size_t groupEnd = i;
      while (groupEnd < demands.size() && demands[groupEnd].priority == demands[i].priority) ++groupEnd;
      // Lower priorities keep at least their minimum lengths.
      double reserved = 0;
      for (std::size_t j = groupEnd; j < demands.size(); ++j) reserved += demands[j].minimum;
      double groupRemaining = remaining - reserved;
      // Spacers come last in their group: the others are offered their shares with only the spacers'
      // minimum lengths held back, so a text beside a spacer gets its ideal width before the spacer grows.
      double spacerMinimum = 0;
      std::size_t spacersLeft = 0;
      for (std::size_t k = i; k < groupEnd; ++k)
        if (demands[k].spacer) spacerMinimum += demands[k].minimum, ++spacersLeft;
      for (std::size_t k = i; k < groupEnd; ++k) {
        std::size_t index = demands[k].index;
        std::size_t othersLeft = groupEnd - k - spacersLeft;
        double share = demands[k].spacer ? std::max(0.0, groupRemaining) / double(groupEnd - k)
                                         : std::max(0.0, groupRemaining - spacerMinimum) / double(othersLeft);
        sizes[index] = items[index]->measure(offer(share, proposal));
        groupRemaining -= along(sizes[index], axis_);
        remaining -= along(sizes[index], axis_);
      }
      i = groupEnd;
    }
    return sizes;
  }

  Axis axis_;
  StackOptions options_;
  std::vector<AnyView> children_;
  bool lazy_;
  bool fillsAcross_;
  bool pinned_;
};

class ZStackView final : public Primitive {
public:
  ZStackView(Alignment alignment, std::vector<AnyView> children)
      : alignment_(alignment), children_(std::move(children)) {}
  std::string typeName() const override { return "ZStack"; }
  std::vector<AnyView> children() const override { return children_; }
  void adjustEnvironment(EnvironmentEdit& e) const override {
    if (e->stackAxis) e.setStackAxis(std::nullopt);
  }
  void place(Rect bounds, Node& node) const override {
    node.forEachLayoutChild([&](Node& child) {
      Size s = child.measure(ProposedSize::of(bounds.size));
      child.place({{bounds.minX() + (bounds.width() - s.width) * alignment_.horizontal,
                    bounds.minY() + (bounds.height() - s.height) * alignment_.vertical},
                   s});
    });
  }

private:
  Alignment alignment_;
  std::vector<AnyView> children_;
};

class SpacerView final : public Primitive {
public:
  explicit SpacerView(std::optional<double> minLength) : minLength_(minLength.value_or(kDefaultSpacerMinLength)) {}
  std::string typeName() const override { return "Spacer"; }
  OfferReads offerReads(const Node& node) const override {
    auto axis = node.environment().stackAxis;
    if (!axis) return {};
    return {*axis == Axis::Horizontal, *axis == Axis::Vertical};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    auto axis = node.environment().stackAxis;
    auto grow = [&](std::optional<double> offered) { return std::max(minLength_, offered.value_or(minLength_)); };
    if (!axis) return {grow(p.width), grow(p.height)};
    return sizeAlong(*axis, grow(p.along(*axis)), 0);
  }

private:
  double minLength_;
};

// A spacer, seen through the views that only wrap it (a view whose body is a spacer).
bool isStackSpacer(const Node& node) {
  const Node* n = &node;
  while (!n->primitive() && n->children().size() == 1) n = n->children()[0].get();
  const Primitive* shown = n->primitive();
  return shown && typeid(*shown) == typeid(SpacerView);
}

class DividerView final : public Primitive {
public:
  std::string typeName() const override { return "Divider"; }
  // Its thickness is its own; only its length comes from the offer.
  OfferReads offerReads(const Node& node) const override {
    bool vertical = node.environment().stackAxis == Axis::Horizontal;
    return {!vertical, vertical};
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    // A divider runs across its stack: a horizontal line in a VStack (or outside any stack).
    bool vertical = node.environment().stackAxis == Axis::Horizontal;
    if (vertical) return {kDividerThickness, p.height.value_or(kUnspecifiedShapeLength)};
    return {p.width.value_or(kUnspecifiedShapeLength), kDividerThickness};
  }
  void draw(Node& node, DisplayList& list) const override {
    list.add(draw::Fill{Shape{.rect = node.frame()}, Color::rgb(0.235, 0.235, 0.263, 0.29)});
  }
};

class SectionView final : public Primitive {
public:
  SectionView(AnyView header, std::vector<AnyView> content, AnyView footer)
      : header_(std::move(header)), content_(std::move(content)), footer_(std::move(footer)) {}
  std::string typeName() const override { return "Section"; }
  std::vector<AnyView> children() const override {
    std::vector<AnyView> all{header_};
    all.push_back(Group(content_));
    all.push_back(footer_);
    return all;
  }
  void adjustEnvironment(EnvironmentEdit& e) const override {
    if (e->stackAxis != Axis::Vertical) e.setStackAxis(Axis::Vertical);
  }
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size total;
    for (Node* item : node.layoutChildren()) {
      Size s = item->measure({p.width, std::nullopt});
      total.height += s.height;
      total.width = std::max(total.width, s.width);
    }
    if (p.width && std::isfinite(*p.width)) total.width = std::max(total.width, *p.width);
    return total;
  }
  // A pinned header follows the visible area.
  bool placesByPosition(const Node& node) const override { return node.environment().pinnedSectionHeaders; }
  void place(Rect bounds, Node& node) const override {
    auto items = node.layoutChildren();
    double y = bounds.minY();
    for (Node* item : items) {
      Size s = item->measure({bounds.width(), std::nullopt});
      item->place({{bounds.minX(), y}, s});
      y += s.height;
    }
    // A pinned header stays at the top of the visible area until its section scrolls past.
    auto& viewports = node.tree().viewportStack();
    Node* header = node.children().empty() ? nullptr : &node.child(0);
    if (node.environment().pinnedSectionHeaders && header && !viewports.empty()) {
      Rect f = header->frame();
      double top = std::clamp(viewports.back().minY(), f.minY(), std::max(f.minY(), bounds.maxY() - f.height()));
      if (top != f.minY()) header->place({{f.minX(), top}, f.size});
    }
  }
  void draw(Node& node, DisplayList& list) const override {
    // The header last, so a pinned header covers the rows under it.
    const auto& kids = node.children();
    for (std::size_t i = 1; i < kids.size(); ++i) kids[i]->draw(list);
    if (!kids.empty()) kids[0]->draw(list);
  }

private:
  AnyView header_;
  std::vector<AnyView> content_;
  AnyView footer_;
};

}  // namespace

AnyView VStack(std::vector<AnyView> children) { return VStack({}, std::move(children)); }
AnyView VStack(StackOptions options, std::vector<AnyView> children) {
  return AnyView(std::make_shared<StackView>(Axis::Vertical, options, std::move(children)));
}
AnyView HStack(std::vector<AnyView> children) { return HStack({}, std::move(children)); }
AnyView HStack(StackOptions options, std::vector<AnyView> children) {
  return AnyView(std::make_shared<StackView>(Axis::Horizontal, options, std::move(children)));
}
AnyView ZStack(std::vector<AnyView> children) { return ZStack({}, std::move(children)); }
AnyView ZStack(ZStackOptions options, std::vector<AnyView> children) {
  return AnyView(std::make_shared<ZStackView>(options.alignment, std::move(children)));
}
AnyView LazyVStack(LazyStackOptions o, std::vector<AnyView> children) {
  return AnyView(std::make_shared<StackView>(Axis::Vertical, StackOptions{o.alignment, o.spacing}, std::move(children),
                                             true, o.pinnedViews == PinnedViews::SectionHeaders));
}
AnyView LazyHStack(LazyStackOptions o, std::vector<AnyView> children) {
  return AnyView(std::make_shared<StackView>(Axis::Horizontal, StackOptions{o.alignment, o.spacing},
                                             std::move(children), true, false));
}
AnyView Section(std::vector<AnyView> content, AnyView header, AnyView footer) {
  return AnyView(std::make_shared<SectionView>(std::move(header), std::move(content), std::move(footer)));
}
AnyView Spacer(std::optional<double> minLength) { return AnyView(std::make_shared<SpacerView>(minLength)); }
AnyView Divider() { return AnyView(std::make_shared<DividerView>()); }
AnyView EmptyView() { return AnyView(); }
AnyView Group(std::vector<AnyView> children) { return AnyView(std::make_shared<GroupContent>(std::move(children))); }
AnyView If(bool condition, const AnyView& then, const AnyView& otherwise) {
  return condition ? then.id("if-true") : otherwise.id("if-false");
}

}  // namespace platform::ui
