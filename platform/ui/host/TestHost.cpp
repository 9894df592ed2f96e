#include "platform/ui/host/TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "platform/foundation/Check.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/CoveredPage.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/host/OnScreenKeyboard.h"
#include "platform/ui/host/ScrollRouting.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/HostedInput.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TapTarget.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextStyle.h"

namespace platform::ui {

namespace {
PngWriter& pngWriter() {
  static PngWriter writer;
  return writer;
}

platform::foundation::RunLoop& loop() { return platform::foundation::RunLoop::main(); }

void collect(Node* node, const std::function<bool(const Node&)>& match, std::vector<Node*>& out) {
  if (match(*node)) out.push_back(node);
  for (auto& child : node->children()) collect(child.get(), match, out);
}

// False inside a subtree that takes no touches, such as a page covered by the one pushed over it.
bool reachableByTouch(const Node* node) {
  for (; node; node = node->parent())
    if (!node->allowsHitTesting()) return false;
  return true;
}

// Whether the node is on the screen the diner sees: not on a page another covers, in a tab not chosen, or in a
// hidden view (a decoration that only lets touches through still shows).
bool shownOnScreen(const Node* node) {
  if (isOnCoveredPage(node->environment())) return false;
  for (const Node* n = node; n; n = n->parent())
    if (!n->allowsHitTesting() && !(n->primitive() && n->primitive()->typeName() == "AllowsHitTesting")) return false;
  return true;
}

// Of the matches in tree order, the first one a diner could touch, else the first one: the walk ends at the first
// one touch reaches (a long list's rows below it are never visited).
Node* firstReachable(Node* node, const std::function<bool(const Node&)>& match, Node*& first) {
  if (match(*node)) {
    if (reachableByTouch(node)) return node;
    if (!first) first = node;
  }
  for (auto& child : node->children())
    if (Node* found = firstReachable(child.get(), match, first)) return found;
  return nullptr;
}

Node* firstReachable(Node* root, const std::function<bool(const Node&)>& match) {
  if (!root) return nullptr;
  Node* first = nullptr;
  Node* reachable = firstReachable(root, match, first);
  return reachable ? reachable : first;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
  return buf;
}

void dumpNode(const Node& node, int depth, std::ostringstream& out) {
  Rect f = node.frame();
  out << std::string(depth * 2, ' ') << node.typeName() << " (" << number(f.minX()) << ", " << number(f.minY()) << ", "
      << number(f.width()) << ", " << number(f.height()) << ")";
  if (node.primitive()) {
    std::string extra = node.primitive()->describe(node);
    if (!extra.empty()) out << " " << extra;
  }
  out << "\n";
  // The imperative views a representable shows go below it.
  if (auto view = uikit::representedView(node)) out << view->dump(depth + 1);
  for (auto& child : node.children()) dumpNode(*child, depth + 1, out);
}
}  // namespace

void installPngWriter(PngWriter writer) { pngWriter() = std::move(writer); }

TestHost::TestHost(Size window, EdgeInsets safeArea) : tree_(window, safeArea) {
  if (!loop().clock().isVirtual()) loop().useVirtualClock();
  loop().bindToCurrentThread();
}

TestHost::TestHost(AnyView root) : TestHost() { show(std::move(root)); }

TestHost::~TestHost() = default;

void TestHost::show(AnyView root) {
  tree_.setRoot(withPresentationRoot(std::move(root)));
  settle();
}

void TestHost::settle() {
  for (int round = 0; round < 16; ++round) {
    loop().runUntilIdle();
    // A field that left the screen (its page covered or swapped away) lets the focus go, as an input leaving the
    // screen does: the keyboard goes down and no caret stays over what covers it.
    if (Node* focused = tree_.focusedNode(); focused && !shownOnScreen(focused)) tree_.setFocus(nullptr);
    if (!tree_.needsUpdate()) break;
    tree_.update();
    checkTree();
  }
  checkTree();
}

// A walk of the whole tree: run where invariant checks are (the sanitizer build the tests use), not in the
// benchmarks.
void TestHost::checkTree() const {
  if (YUMBORA_DCHECK_IS_ON()) tree_.checkInvariants();
}

void TestHost::advance(platform::foundation::Duration span) {
  loop().runFor(span);
  settle();
}

std::vector<Node*> TestHost::findAll(const std::function<bool(const Node&)>& match) const {
  std::vector<Node*> out;
  if (tree_.root()) collect(tree_.root(), match, out);
  return out;
}

Node* TestHost::findText(const std::string& text) const {
  Node* found = firstReachable(tree_.root(), [&](const Node& n) {
    if (plainTextOf(n.primitive()) == text) return true;
    auto* field = dynamic_cast<const TextFieldView*>(n.primitive());
    return field && (field->placeholder() == text || (!field->text().empty() && field->text() == text));
  });
  if (found) return found;
  auto imperative = uikit::findImperativeText(tree_.root(), text);
  return imperative ? imperative->node : nullptr;
}

Node* TestHost::findIdentifier(const std::string& identifier) const {
  Node* found = firstReachable(tree_.root(), [&](const Node& n) {
    auto* a = dynamic_cast<const AccessibilityView*>(n.primitive());
    return a && (a->identifier() == identifier || (a->identifier().empty() && a->label() == identifier));
  });
  if (found) return found;
  auto imperative = uikit::findImperativeIdentifier(tree_.root(), identifier);
  return imperative ? imperative->node : nullptr;
}

std::vector<Node*> TestHost::findAllType(const std::string& typeName) const {
  return findAll([&](const Node& n) { return n.typeName() == typeName; });
}

Node* TestHost::findType(const std::string& typeName, std::size_t index) const {
  auto found = findAllType(typeName);
  return index < found.size() ? found[index] : nullptr;
}

std::vector<Node*> TestHost::chainAt(Point point, bool forDrag) const {
  std::vector<Node*> chain;
  if (!tree_.root()) return chain;
  for (Node* n = tree_.root()->hitTest(point, forDrag); n; n = n->parent()) chain.push_back(n);
  return chain;
}

void TestHost::focus(Node* field) {
  // One input has the focus: an imperative one gives it up.
  if (field) uikit::resignCurrentFirstResponder();
  tree_.setFocus(field);
}

bool TestHost::hostedChanged(bool changed) {
  // What the imperative views show may have changed: the tree draws them again.
  tree_.setNeedsLayout();
  settle();
  return changed;
}

bool TestHost::tap(Point point) {
  settle();
  return tapAt(point);
}

bool TestHost::click(Point point) {
  settle();
  return tapAt(point, true);
}

bool TestHost::tapAt(Point point, bool endsEditing, bool touch) {
  Node* const edited = tree_.focusedNode();
  const bool editedImperative = !edited && uikit::hasImperativeFocus(tree_.root());
  if (touch) uikit::KeyboardManager::shared().touchBegan(tree_, point);
  if (!tree_.root()) return false;
  // A small control answers taps around it too: the chain starts at the control the tap goes to. An imperative
  // view takes the touches on it itself.
  Node* exact = tree_.root()->hitTest(point);
  std::vector<Node*> chain;
  for (Node* n = exact && uikit::showsImperativeView(*exact) ? exact : tapTargetAt(*tree_.root(), point); n;
       n = n->parent())
    chain.push_back(n);
  if (chain.empty()) return false;
  // An imperative view shown by a representable gets the touch first; what it leaves goes to the gestures
  // and buttons around the representable.
  if (Node* hit = chain.front(); hit->environment().isEnabled && uikit::showsImperativeView(*hit)) {
    auto touch = uikit::tapImperative(*hit, point);
    if (touch != uikit::HostedTouch::Missed) {
      if (uikit::hasImperativeFocus(tree_.root())) tree_.setFocus(nullptr);
      return hostedChanged(touch == uikit::HostedTouch::Handled);
    }
  }
  bool handled = false;
  // A disabled control still takes the touch (nothing behind it gets it) but does nothing.
  std::erase_if(chain, [](Node* n) { return !n->environment().isEnabled; });
  for (Node* n : chain)
    if (dynamic_cast<const TextFieldView*>(n->primitive())) {
      focus(n);
      handled = true;
      break;
    }
  // What the touch runs is copied out of the primitives first: an action may rebuild the tree at once (a
  // menu presenting its items), which frees the primitives and the actions they hold.
  std::function<void()> first;
  std::vector<std::function<void()>> simultaneous;
  bool foundHigh = false;
  bool foundNearest = false;
  std::function<void()> nearest;
  for (Node* n : chain) {
    const Primitive* p = n->primitive();
    if (auto* g = dynamic_cast<const GestureView*>(p)) {
      if (g->gesture().kind != GestureSpec::Kind::Tap) continue;
      if (g->priority() > 0 && !foundHigh) {
        foundHigh = true;
        first = g->gesture().onTap;
      }
      if (g->priority() < 0) simultaneous.push_back(g->gesture().onTap);
      if (g->priority() == 0 && !foundNearest) {
        foundNearest = true;
        nearest = g->gesture().onTap;
      }
    } else if (auto* b = dynamic_cast<const ButtonView*>(p); b && !foundNearest) {
      foundNearest = true;
      nearest = b->action();
    } else if (auto* t = dynamic_cast<const ToggleView*>(p); t && !foundNearest) {
      foundNearest = true;
      nearest = [isOn = t->isOn()] { isOn.set(!isOn.get()); };
    }
  }
  if (!foundHigh) first = std::move(nearest);
  if (foundHigh || foundNearest) handled = true;
  if (!simultaneous.empty()) handled = true;
  if (endsEditing && (first || !simultaneous.empty())) {
    if (edited && tree_.focusedNode() == edited && std::find(chain.begin(), chain.end(), edited) == chain.end())
      tree_.setFocus(nullptr);
    else if (editedImperative && uikit::hasImperativeFocus(tree_.root()))
      uikit::resignCurrentFirstResponder();
    // However the field let go (here, or as the touch began), what the end of its editing runs comes first.
    if ((edited && tree_.focusedNode() != edited) || (editedImperative && !uikit::hasImperativeFocus(tree_.root())))
      hostedChanged(true);
  }
  if (first) first();
  for (auto& action : simultaneous)
    if (action) action();
  settle();
  return handled;
}

bool TestHost::pressShortcut(KeyboardShortcut shortcut) {
  settle();
  Node* root = tree_.root();
  if (!root) return false;
  const auto buttons = findAll([shortcut](const Node& n) {
    const auto pressedBy = n.environment().keyboardShortcut;
    return (pressedBy == shortcut || pressedBy == KeyboardShortcut::OnlyAction) && n.environment().isEnabled &&
           dynamic_cast<const ButtonView*>(n.primitive());
  });
  for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
    const Point centre = (*button)->drawnFrame().center();
    // A key is no touch: the field being edited keeps the focus.
    for (Node* hit = root->hitTest(centre); hit; hit = hit->parent())
      if (hit == *button) return tapAt(centre, false, false);
  }
  return false;
}

// A found element is tapped where it was found: nothing runs between, so nothing that arrives (a picture, an
// answer) can move it away from the point first.
bool TestHost::tap(const Node* element) {
  if (!element) return false;
  return tapAt(element->drawnFrame().center());
}

bool TestHost::tapText(const std::string& text) {
  settle();
  Node* found = findText(text);
  if (found && uikit::showsImperativeView(*found))
    if (auto imperative = uikit::findImperativeText(tree_.root(), text)) return tapAt(imperative->point);
  return tap(found);
}

bool TestHost::tapIdentifier(const std::string& identifier) {
  settle();
  Node* found = findIdentifier(identifier);
  if (found && uikit::showsImperativeView(*found))
    if (auto imperative = uikit::findImperativeIdentifier(tree_.root(), identifier)) return tapAt(imperative->point);
  return tap(found);
}

bool TestHost::drag(Point from, Point to) {
  settle();
  auto chain = chainAt(from, true);
  std::erase_if(chain, [](Node* n) { return !n->environment().isEnabled; });
  Point translation = to - from;
  // A drag on an imperative view scrolls the scroll view under it.
  if (!chain.empty() && uikit::showsImperativeView(*chain.front()) &&
      uikit::scrollImperative(*chain.front(), from, {-translation.x, -translation.y}))
    return hostedChanged(true);
  double distance = std::hypot(translation.x, translation.y);
  const GestureView* chosen = nullptr;
  std::vector<const GestureView*> simultaneous;
  for (Node* n : chain) {
    auto* g = dynamic_cast<const GestureView*>(n->primitive());
    if (!g || g->gesture().kind != GestureSpec::Kind::Drag || distance < g->gesture().minimumDistance ||
        !g->gesture().takesDrag(translation))
      continue;
    if (g->priority() < 0)
      simultaneous.push_back(g);
    else if (!chosen || g->priority() > 0)
      chosen = chosen && chosen->priority() > 0 ? chosen : g;
  }
  if (chosen) simultaneous.insert(simultaneous.begin(), chosen);
  if (!simultaneous.empty()) {
    Point middle{from.x + translation.x / 2, from.y + translation.y / 2};
    for (auto* g : simultaneous) {
      if (g->gesture().onChanged) {
        g->gesture().onChanged({from, middle, middle - from});
        g->gesture().onChanged({from, to, translation});
      }
      if (g->gesture().onEndedDrag) g->gesture().onEndedDrag({from, to, translation});
    }
    settle();
    return true;
  }
  // No drag gesture: the drag scrolls the nearest scroll view, or pulls it to refresh at the top.
  for (Node* n : chain) {
    if (!dynamic_cast<const ScrollViewImpl*>(n->primitive())) continue;
    auto state = ScrollViewImpl::scrollState(*n);
    if (state.offset.y <= 0 && translation.y >= kPullToRefreshDistance && n->environment().refresh &&
        !n->environment().scrollDisabled) {
      n->environment().refresh();
      settle();
      return true;
    }
    bool moved = ScrollViewImpl::scroll(*n, {-translation.x, -translation.y});
    settle();
    if (moved) return true;
    break;
  }
  // Nothing inside took it (or a scroll view could go no further): the sheet it began on follows it.
  if (!chain.empty() && dragPresentation(*chain.front(), from, to)) {
    settle();
    return true;
  }
  return false;
}

const GestureView* TestHost::dragGestureAt(Point point, bool startsAtTouch, std::optional<Point> moved) const {
  for (Node* n : chainAt(point, true)) {
    auto* g = dynamic_cast<const GestureView*>(n->primitive());
    if (!g || !n->environment().isEnabled || g->gesture().kind != GestureSpec::Kind::Drag) continue;
    if (moved && !g->gesture().takesDrag(*moved)) continue;
    if (!startsAtTouch || g->gesture().minimumDistance <= 0) return g;
  }
  return nullptr;
}

bool TestHost::hasDragGestureAt(Point point, Point moved) const {
  return dragGestureAt(point, false, moved) != nullptr;
}

namespace {
// A place the focus stops at: a declarative field, or a text field of an imperative view a representable
// shows.
struct FocusStop {
  Node* field = nullptr;
  uikit::TextField* imperative = nullptr;
  bool operator==(const FocusStop&) const = default;
};

void collectFocusStops(Node* node, std::vector<FocusStop>& out) {
  if (!node->allowsHitTesting()) return;
  const bool enabled = node->environment().isEnabled;
  if (enabled && dynamic_cast<const TextFieldView*>(node->primitive())) out.push_back({node, nullptr});
  if (enabled && uikit::showsImperativeView(*node))
    for (uikit::TextField* field : uikit::imperativeFields(*node)) out.push_back({nullptr, field});
  for (auto& child : node->children()) collectFocusStops(child.get(), out);
}
}  // namespace

bool TestHost::pressDown(Point at) {
  settle();
  press_.reset();
  const GestureView* gesture = dragGestureAt(at, true);
  if (!gesture) return false;
  press_ = gesture->gesture();
  pressStart_ = at;
  // A copy: what the gesture runs may rebuild the tree, and the press must still reach it.
  const auto changed = press_->onChanged;
  if (changed) changed({at, at, {0, 0}});
  settle();
  return true;
}

bool TestHost::pressMove(Point to) {
  if (!press_) return false;
  const auto changed = press_->onChanged;
  if (changed) changed({pressStart_, to, to - pressStart_});
  settle();
  return true;
}

bool TestHost::pressUp(Point at) {
  if (!press_) return false;
  const GestureSpec gesture = std::move(*press_);
  press_.reset();
  if (gesture.onEndedDrag) gesture.onEndedDrag({pressStart_, at, at - pressStart_});
  settle();
  return true;
}

bool TestHost::moveFocus(bool forward) {
  settle();
  std::vector<FocusStop> stops;
  if (tree_.root()) collectFocusStops(tree_.root(), stops);
  if (stops.empty()) return false;
  const FocusStop current{tree_.focusedNode(),
                          tree_.focusedNode() ? nullptr : uikit::focusedImperativeField(tree_.root())};
  auto at = std::find(stops.begin(), stops.end(), current);
  std::size_t next = 0;
  if (at == stops.end())
    next = forward ? 0 : stops.size() - 1;
  else
    next = (std::size_t(at - stops.begin()) + (forward ? 1 : stops.size() - 1)) % stops.size();
  if (stops[next] == current) return false;
  if (stops[next].field) {
    focus(stops[next].field);
    settle();
    return true;
  }
  if (!stops[next].imperative->becomeFirstResponder()) return false;
  tree_.setFocus(nullptr);
  return hostedChanged(true);
}

bool TestHost::scroll(const Node* element, Point delta) {
  settle();
  if (element && uikit::showsImperativeView(*element)) {
    auto* node = const_cast<Node*>(element);
    if (uikit::scrollImperative(*node, node->drawnPoint(node->frame().center()), delta)) return hostedChanged(true);
  }
  for (auto* n = const_cast<Node*>(element); n; n = n->parent()) {
    if (!dynamic_cast<const ScrollViewImpl*>(n->primitive())) continue;
    bool moved = ScrollViewImpl::scroll(*n, delta);
    settle();
    return moved;
  }
  return false;
}

bool TestHost::scrollAt(Point at, Point delta) {
  Node* root = tree_.root();
  if (!root) return false;
  if (Node* under = root->hitTest(at);
      under && uikit::showsImperativeView(*under) && uikit::scrollImperative(*under, at, delta)) {
    tree_.setNeedsLayout();
    settle();
    return true;
  }
  const auto views = scrollViewsAt(root, at);
  const bool movedDown = scrollAlong(views, Axis::Vertical, delta.y);
  const bool movedAcross = scrollAlong(views, Axis::Horizontal, delta.x);
  if (movedDown || movedAcross) settle();
  return movedDown || movedAcross;
}

bool TestHost::type(const std::string& text) {
  Node* field = tree_.focusedNode();
  if (!field && uikit::hasImperativeFocus(tree_.root()))
    return hostedChanged(uikit::typeImperative(tree_.root(), text));
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  if (!view || !field->environment().isEnabled) return false;
  view->setText(view->text() + text);
  settle();
  return true;
}

bool TestHost::clearText() {
  Node* field = tree_.focusedNode();
  if (!field && uikit::hasImperativeFocus(tree_.root())) return hostedChanged(uikit::clearImperative(tree_.root()));
  auto* view = field ? dynamic_cast<const TextFieldView*>(field->primitive()) : nullptr;
  if (!view) return false;
  view->setText("");
  settle();
  return true;
}

bool TestHost::submit() {
  Node* field = tree_.focusedNode();
  if (!field && uikit::hasImperativeFocus(tree_.root())) return hostedChanged(uikit::submitImperative(tree_.root()));
  if (!field || !dynamic_cast<const TextFieldView*>(field->primitive())) return false;
  if (auto action = field->environment().onSubmit) action();
  settle();
  return true;
}

std::string TestHost::dump() const {
  std::ostringstream out;
  if (tree_.root()) dumpNode(*tree_.root(), 0, out);
  return out.str();
}

DisplayList TestHost::shownDrawing() const { return withOnScreenKeyboard(tree_.displayList(), tree_.keyboardHeight()); }

bool TestHost::writePng(const std::string& path, double scale) const {
  auto& writer = pngWriter();
  return writer && writer(shownDrawing(), scale, path);
}

}  // namespace platform::ui
