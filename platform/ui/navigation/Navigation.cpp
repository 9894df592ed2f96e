/*
 * Keeps a stack of screens and shows the top one, with a title bar, a Back button and a swipe from
 * the leading edge. Screens have a fixed order: the root, those built from the caller's path, then
 * those pushed by links. NavigationStackView keeps a shared Navigation in its node's state,
 * refreshes it on each build and passes it to the pages through the environment. Links and bar
 * settings inside a page find it there and change it, which marks the stack's node dirty so its
 * pages are built again. Back, swipe and dismiss all end in popTo.
 */
#include "platform/ui/navigation/Navigation.h"

#include <algorithm>

#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/FillingPrimitive.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/state/EnvironmentObject.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {
// The strip along the leading edge where a back swipe starts, and how far it must travel.
constexpr double kBackSwipeEdge = 20;
constexpr double kBackSwipeDistance = 50;
constexpr double kBarHeight = 44;
// Environment key holding the index of the page a view sits in. It is written as a std::size_t,
// and PageBarSetting casts it back to exactly that type.
constexpr const char* kPageKey = "platform.ui.navigation.page";
}  // namespace

// The returned pointer is the same object the stack holds, so a caller can later replace the
// page's content or onClose, or pass it to remove.
std::shared_ptr<PushedPage> Navigation::push(PushedPage page) {
  auto shared = std::make_shared<PushedPage>(std::move(page));
  pushed_.push_back(shared);
  changed();
  return shared;
}

bool Navigation::contains(const PushedPage* page) const {
  return std::any_of(pushed_.begin(), pushed_.end(), [&](const auto& p) { return p.get() == page; });
}

// Closes the page and those pushed above it; a page that is not in the stack is ignored.
void Navigation::remove(const PushedPage* page) {
  auto at = std::find_if(pushed_.begin(), pushed_.end(), [&](const auto& p) { return p.get() == page; });
  if (at == pushed_.end()) return;
  // The closing pages are taken out before the callbacks run, so an onClose that looks at the
  // stack finds it already shortened, while this vector keeps the pages alive. They are told from
  // the top down.
  std::vector<std::shared_ptr<PushedPage>> closing(at, pushed_.end());
  pushed_.erase(at, pushed_.end());
  for (auto it = closing.rbegin(); it != closing.rend(); ++it)
    if ((*it)->onClose) (*it)->onClose();
  changed();
}

// `count` is how many screens stay above the root. With a path of 2 and 2 pushed pages, popTo(3)
// removes pushed_[1] and what is above it, while popTo(1) closes both pushed pages and then cuts
// the path to 1. A count at or above the present depth changes nothing.
void Navigation::popTo(std::size_t count) {
  if (count < pathSize) {
    if (!pushed_.empty()) remove(pushed_.front().get());
    // pathSize is left as it is here: the caller owns the path, and the next build brings the new
    // size.
    if (truncatePath) truncatePath(count);
  } else if (count - pathSize < pushed_.size()) {
    remove(pushed_[count - pathSize].get());
  }
}

// The gate is asked here and not in popTo, so it can refuse a swipe but does not affect the Back
// button or dismiss.
bool Navigation::backSwipe() {
  if (screenCount() < 2) return false;
  if (backSwipeGate && !backSwipeGate()) return false;
  // One for the root and one for the screen that goes: with 4 screens this is popTo(2), which
  // leaves 3.
  popTo(screenCount() - 2);
  return true;
}

void Navigation::setBar(std::size_t page, const PageBar& bar) {
  auto& kept = bars[page];
  // Bar settings are written again at every update of their page. Without this check each write
  // would mark the stack dirty, which would bring the next update and the next write.
  if (kept == bar) return;
  kept = bar;
  changed();
}

// The node is null before the first build and after the stack is unmounted; a Navigation still
// held by a link's action can then be changed without touching a dead node.
void Navigation::changed() {
  if (node) node->markDirty();
}

namespace {

std::shared_ptr<Navigation> navigationOf(const EnvironmentValues& e) {
  auto it = e.custom.find(Navigation::kEnvironmentKey);
  if (it == e.custom.end()) return nullptr;
  // The pointer form of any_cast gives null for a value of another type instead of throwing.
  auto* nav = std::any_cast<std::shared_ptr<Navigation>>(&it->second);
  return nav ? *nav : nullptr;
}

// The leading strip where a back swipe starts: it takes drags only, so a tap there reaches the page.
class BackSwipeStrip final : public Primitive {
public:
  explicit BackSwipeStrip(AnyView swipe) : swipe_(std::move(swipe)) {}
  std::string typeName() const override { return "BackSwipeStrip"; }
  std::vector<AnyView> children() const override { return {swipe_}; }
  bool takesDragsOnly() const override { return true; }

private:
  AnyView swipe_;
};

// One screen of the stack. Pages under the top keep their state but are neither drawn nor touched.
class NavigationPage final : public Primitive {
public:
  NavigationPage(AnyView content, std::size_t index, bool isTop, std::weak_ptr<Navigation> navigation, PageBar bar)
      : content_(std::move(content)), index_(index), isTop_(isTop), navigation_(std::move(navigation)), bar_(bar) {}
  std::string typeName() const override { return "NavigationPage"; }
  // The order is content, edge strip, bar, and the strip and bar are present only under the
  // conditions tested here. place() walks the children by the same tests, so the two must change
  // together.
  std::vector<AnyView> children() const override {
    std::vector<AnyView> views{content_};
    if (index_ > 0) views.push_back(edge());
    if (showsBar()) views.push_back(bar());
    return views;
  }
  // A bar with nothing to show (no title, no back button) takes no room: the page's own header is at the top.
  bool showsBar() const { return !bar_.hidden && (!bar_.title.empty() || (index_ > 0 && !bar_.backButtonHidden)); }
  AnyView bar() const {
    // Held weakly here, in edge() and in dismiss, so an action that runs after the stack's state
    // is gone does nothing.
    std::weak_ptr<Navigation> nav = navigation_;
    AnyView back = index_ > 0 && !bar_.backButtonHidden ? Button(Text("Back").foregroundColor(colors::accent),
                                                                 [nav, below = index_ - 1] {
                                                                   if (auto n = nav.lock()) n->popTo(below);
                                                                 })
                                                              .accessibilityIdentifier("navigation.back")
                                                        : AnyView();
    return ZStack({Text(bar_.title).bold(), HStack({back, Spacer()}).padding(Horizontal, 8)}).background(colors::white);
  }
  AnyView edge() const {
    std::weak_ptr<Navigation> nav = navigation_;
    AnyView swipe = AnyView(colors::clear).gesture(DragGesture().onEnded([nav](const DragValue& v) {
      // Only the horizontal travel counts, measured when the drag ends: 50 points to the right
      // goes back, 49 does not, and a drag to the left is negative and is ignored.
      if (v.translation.x < kBackSwipeDistance) return;
      if (auto n = nav.lock()) n->backSwipe();
    }));
    return AnyView(std::make_shared<BackSwipeStrip>(std::move(swipe)));
  }
  void adjustEnvironment(EnvironmentEdit& edit) const override {
    EnvironmentValues& e = edit.edit();
    e.custom[kPageKey] = index_;
    if (!isTop_) markCoveredPage(e);
    // The root keeps the dismiss action it inherited, so dismissing from it acts on whatever
    // presented the whole stack.
    if (index_ == 0) return;
    // Dismiss from a pushed page pops it (and anything above it).
    std::weak_ptr<Navigation> nav = navigation_;
    auto pop = [nav, below = index_ - 1] {
      if (auto n = nav.lock()) n->popTo(below);
    };
    e.dismiss = DismissAction{pop};
    e.presentationMode = PresentationMode{true, pop};
  }
  // Fills the space offered; the content's own size is used just for a dimension left open in the
  // proposal.
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = node.child(0).measure(p);
    return {p.width.value_or(s.width), p.height.value_or(s.height)};
  }
  void place(Rect bounds, Node& node) const override {
    auto& children = node.children();
    double barHeight = showsBar() ? kBarHeight : 0;
    // In bounds 800 high a shown bar leaves the content 756, starting 44 lower. Bounds shorter
    // than the bar give a height of 0 rather than a negative one.
    Rect content{{bounds.minX(), bounds.minY() + barHeight},
                 {bounds.width(), std::max(0.0, bounds.height() - barHeight)}};
    children[0]->measure(ProposedSize::of(content.size));
    children[0]->place(content);
    std::size_t next = 1;
    if (index_ > 0 && next < children.size()) {
      Rect strip{bounds.origin, {kBackSwipeEdge, bounds.height()}};
      children[next]->measure(ProposedSize::of(strip.size));
      children[next++]->place(strip);
    }
    if (showsBar() && next < children.size()) {
      Rect bar{bounds.origin, {bounds.width(), kBarHeight}};
      children[next]->measure(ProposedSize::of(bar.size));
      children[next]->place(bar);
    }
  }
  void draw(Node& node, DisplayList& list) const override {
    if (isTop_) Primitive::draw(node, list);
  }
  bool allowsHitTesting() const override { return isTop_; }
  std::string describe(const Node&) const override { return isTop_ ? "top" : "below"; }

private:
  AnyView content_;
  std::size_t index_;
  bool isTop_;
  std::weak_ptr<Navigation> navigation_;
  PageBar bar_;
};

class NavigationStackView final : public FillingPrimitive {
public:
  NavigationStackView(AnyView root, std::size_t pathSize, std::function<AnyView(std::size_t)> page,
                      std::function<void(const std::any&)> pushValue, std::function<void(std::size_t)> truncate,
                      NavigationOptions options)
      : root_(std::move(root)),
        pathSize_(pathSize),
        page_(std::move(page)),
        pushValue_(std::move(pushValue)),
        truncate_(std::move(truncate)),
        options_(std::move(options)) {}
  std::string typeName() const override { return "NavigationStack"; }
  // Runs at each build: first brings the shared Navigation up to date with this view's values,
  // then makes one page per screen. With a path of 2 and one pushed page the indices are 0 for the
  // root, 1 and 2 for the path and 3 for the pushed page, which is the top.
  std::vector<AnyView> childrenFor(Node& node) const override {
    auto nav = navigation(node);
    nav->node = &node;
    nav->pathSize = pathSize_;
    nav->pushValue = pushValue_;
    nav->truncatePath = truncate_;
    nav->backSwipeGate = options_.isBackSwipeEnabled;
    std::size_t count = nav->screenCount();
    // Fewer screens than at the last build means some were closed, so their memory can be given
    // back once the new frame is done.
    if (count < nav->pagesShown) node.tree().trimMemoryAfterNextFrame();
    nav->pagesShown = count;
    // Bars are kept by index, so the entries of closed pages must go, or the next page pushed at
    // that index would start with the old title.
    std::erase_if(nav->bars, [count](const auto& entry) { return entry.first >= count; });
    std::vector<AnyView> pages;
    pages.reserve(count);
    auto addPage = [&](AnyView content) {
      std::size_t index = pages.size();
      auto withNav =
          detail::environment(content, [nav](EnvironmentValues& e) { e.custom[Navigation::kEnvironmentKey] = nav; });
      auto bar = nav->bars.find(index);
      // The bar is copied into the page as it is now. A setting written later by the page's
      // content marks the stack dirty, and the next build passes the new one on.
      pages.push_back(AnyView(std::make_shared<NavigationPage>(withNav, index, index + 1 == count, nav,
                                                               bar == nav->bars.end() ? PageBar{} : bar->second)));
    };
    addPage(root_);
    // A missing builder still adds an empty page, which keeps the indices in line with the screen
    // count.
    for (std::size_t i = 0; i < pathSize_; ++i) addPage(page_ ? page_(i) : AnyView());
    for (const auto& p : nav->pushed()) addPage(p->content ? p->content() : AnyView());
    return pages;
  }
  // The Navigation may outlive this node through the links that share it, so its raw pointer is
  // cleared.
  void willUnmount(Node& node) const override { navigation(node)->node = nullptr; }

private:
  static std::shared_ptr<Navigation> navigation(Node& node) {
    auto& nav = node.primitiveState().get<std::shared_ptr<Navigation>>();
    if (!nav) nav = std::make_shared<Navigation>();
    return nav;
  }

  AnyView root_;
  std::size_t pathSize_;
  std::function<AnyView(std::size_t)> page_;
  std::function<void(const std::any&)> pushValue_;
  std::function<void(std::size_t)> truncate_;
  NavigationOptions options_;
};

// Serves both plain forms of link: with a destination set, a tap pushes a page that builds it;
// otherwise the value is pushed. Outside a stack a tap does nothing.
struct ValueLink : View<ValueLink> {
  AnyView label;
  std::any value;
  std::function<AnyView()> destination;
  Environment<std::shared_ptr<Navigation>> navigation{Navigation::kEnvironmentKey, nullptr};
  AnyView body() const {
    return Button(label, [nav = *navigation, value = value, destination = destination] {
      if (!nav) return;
      if (destination)
        nav->push(PushedPage{destination});
      else
        nav->push(value);
    });
  }
};

// The isActive form: keeps its pushed page in step with the flag.
class ActiveLinkView final : public Primitive {
public:
  ActiveLinkView(AnyView label, Binding<bool> isActive, std::function<AnyView()> destination)
      : label_(std::move(label)), isActive_(std::move(isActive)), destination_(std::move(destination)) {}
  std::string typeName() const override { return "NavigationLink"; }
  std::vector<AnyView> children() const override {
    // A tap just sets the flag; the push follows in didUpdate, so setting the flag from code opens
    // the page in the same way.
    return {Button(label_, [flag = isActive_] { flag.set(true); })};
  }
  void didUpdate(Node& node, const Primitive*) const override {
    auto& shown = shownOf(node);
    auto nav = navigationOf(node.environment());
    // The page may have been closed by Back, a swipe or a pop further down. Forgetting it here
    // lets the flag open a new one later.
    if (shown && (!nav || !nav->contains(shown.get()))) shown.reset();
    if (!nav) return;
    bool active = isActive_.get();
    if (active && !shown) {
      // When the stack closes the page itself, onClose turns the flag off; otherwise the next
      // update would find it still on and push the page again.
      shown = nav->push(PushedPage{destination_, [flag = isActive_] { flag.set(false); }});
    } else if (!active && shown) {
      auto page = std::move(shown);
      // The flag is already off, so the callback is dropped before the page is removed. Pages
      // above it still get theirs.
      page->onClose = nullptr;
      nav->remove(page.get());
    } else if (shown) {
      // The stack shares this object, so its next build of the pages uses the newest destination.
      shown->content = destination_;
    }
  }

private:
  static std::shared_ptr<PushedPage>& shownOf(Node& node) {
    return node.primitiveState().get<std::shared_ptr<PushedPage>>();
  }

  AnyView label_;
  Binding<bool> isActive_;
  std::function<AnyView()> destination_;
};

// Writes one page's bar settings into its stack whenever the page is brought up to date.
class PageBarSetting final : public Primitive {
public:
  PageBarSetting(AnyView child, std::function<void(PageBar&)> change)
      : child_(std::move(child)), change_(std::move(change)) {}
  std::string typeName() const override { return "NavigationBarSetting"; }
  std::vector<AnyView> children() const override { return {child_}; }
  Size sizeThatFits(ProposedSize p, Node& node) const override { return node.child(0).measure(p); }
  void place(Rect bounds, Node& node) const override { node.child(0).place(bounds); }
  std::optional<std::size_t> priorityChild() const override { return 0; }
  void didUpdate(Node& node, const Primitive*) const override {
    auto nav = navigationOf(node.environment());
    auto page = node.environment().custom.find(kPageKey);
    if (!nav || page == node.environment().custom.end()) return;
    auto index = std::any_cast<std::size_t>(page->second);
    // Starts from what is already stored and changes one field, so several settings on a page add
    // up: a title of "A" and a hidden Back button end in one PageBar holding both.
    PageBar bar = nav->bars.count(index) ? nav->bars[index] : PageBar{};
    change_(bar);
    nav->setBar(index, bar);
  }

private:
  AnyView child_;
  std::function<void(PageBar&)> change_;
};

AnyView pageBar(const AnyView& page, std::function<void(PageBar&)> change) {
  return AnyView(std::make_shared<PageBarSetting>(page, std::move(change)));
}

}  // namespace

AnyView navigationTitle(const AnyView& page, std::string title) {
  return pageBar(page, [title](PageBar& b) { b.title = title; });
}
AnyView navigationBarHidden(const AnyView& page, bool hidden) {
  return pageBar(page, [hidden](PageBar& b) { b.hidden = hidden; });
}
AnyView navigationBarBackButtonHidden(const AnyView& page, bool hidden) {
  return pageBar(page, [hidden](PageBar& b) { b.backButtonHidden = hidden; });
}

namespace detail {
AnyView navigationStack(AnyView root, std::size_t pathSize, std::function<AnyView(std::size_t)> page,
                        std::function<void(const std::any&)> pushValue, std::function<void(std::size_t)> truncate,
                        NavigationOptions options) {
  return AnyView(std::make_shared<NavigationStackView>(std::move(root), pathSize, std::move(page), std::move(pushValue),
                                                       std::move(truncate), std::move(options)));
}
}  // namespace detail

// Has no path: pathSize is 0, so popTo works on the pushed pages alone and the null callbacks are
// not needed for it.
AnyView NavigationStack(AnyView root, NavigationOptions options) {
  return detail::navigationStack(std::move(root), 0, nullptr, nullptr, nullptr, std::move(options));
}

AnyView NavigationView(AnyView content) { return NavigationStack(std::move(content)); }

// Leaves the destination empty, which is what makes ValueLink push the value.
AnyView navigationLink(AnyView label, std::any value) {
  ValueLink link;
  link.label = std::move(label);
  link.value = std::move(value);
  return AnyView(std::move(link));
}

AnyView NavigationLink(AnyView label, std::function<AnyView()> destination) {
  ValueLink link;
  link.label = std::move(label);
  link.destination = std::move(destination);
  return AnyView(std::move(link));
}

AnyView NavigationLink(AnyView label, Binding<bool> isActive, std::function<AnyView()> destination) {
  return AnyView(std::make_shared<ActiveLinkView>(std::move(label), std::move(isActive), std::move(destination)));
}

}  // namespace platform::ui
