/*
 * Links the declarative node tree to the imperative views that its representables show. Taps and
 * scrolls turn a drawn point into the view's own space, hit test there and climb the superviews
 * until one takes the touch. Lookups gather the representables under a root depth first and search
 * their views. Typing goes to the shared first responder, but only when one of those
 * representables contains it.
 */
#include "platform/ui/uikit/HostedInput.h"

#include <functional>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/CollectionView.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TableView.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/uikit/TextView.h"

namespace platform::ui::uikit {

Point laidOutPoint(const Node& node, Point drawn) {
  std::vector<const Node*> ancestors;
  // Gathered from the parent upwards, then walked in reverse, since each ancestor's transform
  // takes a point already converted by those outside it. The node's own transform is not applied.
  for (const Node* n = node.parent(); n; n = n->parent()) ancestors.push_back(n);
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
    if ((*it)->primitive()) drawn = (*it)->primitive()->toChildSpace(**it, drawn);
  return drawn;
}

namespace {

// The deepest view under the drawn `point`, or null.
View* viewAt(Node& node, Point point) {
  auto root = representedView(node);
  if (!root) return nullptr;
  // Hit testing wants a point relative to the view: (110, 220) in a view whose frame starts at
  // (100, 200) becomes (10, 20).
  Point local = laidOutPoint(node, point) - root->frame().origin;
  return root->hitTest(local);
}

// Finds the row by comparing cell addresses among the visible rows; nothing when the cell is no
// longer one of them.
std::optional<IndexPath> rowOf(const TableView& table, const TableViewCell& cell) {
  for (const auto& p : table.indexPathsForVisibleRows())
    if (table.cellForRow(p).get() == &cell) return p;
  return std::nullopt;
}

std::optional<IndexPath> itemOf(const CollectionView& collection, const CollectionViewCell& cell) {
  for (const auto& p : collection.indexPathsForVisibleItems())
    if (collection.cellForItem(p).get() == &cell) return p;
  return std::nullopt;
}

bool visible(const View& v) { return !v.isHidden() && v.alpha() > 0; }

// A view of another kind gives no texts, and findView goes on to its subviews.
std::vector<std::string> textsOf(const View& v) {
  if (auto* label = dynamic_cast<const Label*>(&v)) return {label->text()};
  if (auto* button = dynamic_cast<const Button*>(&v)) return {button->currentTitle().value_or("")};
  if (auto* field = dynamic_cast<const TextField*>(&v)) return {field->text(), field->placeholder()};
  if (auto* text = dynamic_cast<const TextView*>(&v)) return {text->text()};
  return {};
}

// A hidden or fully transparent view rules out its whole subtree. A view is tested before its
// subviews, so a title search finds the button and not the label inside it.
const View* findView(const View& v, const std::function<bool(const View&)>& match) {
  if (!visible(v)) return nullptr;
  if (match(v)) return &v;
  for (const auto& sub : v.subviews())
    if (const View* found = findView(*sub, match)) return found;
  return nullptr;
}

// Lists a node before its children and goes on below a representable too, which sets the order in
// which matches win.
void representables(Node* node, std::vector<Node*>& out) {
  if (!node) return;
  if (showsImperativeView(*node)) out.push_back(node);
  for (auto& child : node->children()) representables(child.get(), out);
}

std::optional<ImperativeMatch> findImperative(Node* root, const std::function<bool(const View&)>& match) {
  std::vector<Node*> nodes;
  representables(root, nodes);
  for (Node* node : nodes) {
    auto view = representedView(*node);
    const View* found = findView(*view, match);
    if (!found) continue;
    // The bounds origin is added so that the centre is that of the part on show: a 200 by 100 view
    // with its bounds at (0, 300) gives (100, 350) before conversion to the root.
    Point centre =
        found->convertToRoot(found->boundsOrigin() + Point{found->frame().width() / 2, found->frame().height() / 2});
    return ImperativeMatch{node, node->drawnPoint(centre)};
  }
  return std::nullopt;
}

// The focused input, when a representable under `root` shows it.
View* focusedInput(Node* root) {
  // The focus is one for the whole process, so an input shown under another root must not take
  // this root's typing.
  View* input = firstResponder();
  if (!input) return nullptr;
  std::vector<Node*> nodes;
  representables(root, nodes);
  for (Node* node : nodes)
    if (auto view = representedView(*node); view && input->isDescendant(*view)) return input;
  return nullptr;
}

}  // namespace

bool showsImperativeView(const Node& node) { return representedView(node) != nullptr; }

// Climbs from the deepest view hit, so a tap on a plain label in a table cell reaches the cell and
// selects its row. The first view that acts or refuses ends the climb.
HostedTouch tapImperative(Node& node, Point point) {
  View* hit = viewAt(node, point);
  for (View* v = hit; v; v = v->superview()) {
    // What the tap sets off may remove the view from its parent, so it is held for this step.
    auto keep = v->weak_from_this().lock();
    if (auto* field = dynamic_cast<TextField*>(v))
      return field->becomeFirstResponder() ? HostedTouch::Handled : HostedTouch::Refused;
    // A read-only text view is passed over, which lets a cell around it take the tap.
    if (auto* text = dynamic_cast<TextView*>(v); text && text->isEditable())
      return text->becomeFirstResponder() ? HostedTouch::Handled : HostedTouch::Refused;
    if (auto* control = dynamic_cast<Control*>(v)) {
      // A disabled control stops the tap here; otherwise the cell behind it would be selected.
      if (!control->isEnabled()) return HostedTouch::Refused;
      if (auto* button = dynamic_cast<Button*>(v)) {
        button->tap();
        return HostedTouch::Handled;
      }
      // An enabled control that is not a button does nothing with the tap and leaves it to its
      // superviews.
      continue;
    }
    if (auto* cell = dynamic_cast<TableViewCell*>(v))
      if (auto* table = dynamic_cast<TableView*>(cell->superview())) {
        auto path = rowOf(*table, *cell);
        // Missed rather than Refused, so the declarative views around the representable may still
        // take the tap.
        if (!path || !table->allowsSelection()) return HostedTouch::Missed;
        table->tapRow(*path);
        return HostedTouch::Handled;
      }
    if (auto* cell = dynamic_cast<CollectionViewCell*>(v))
      if (auto* collection = dynamic_cast<CollectionView*>(cell->superview())) {
        auto path = itemOf(*collection, *cell);
        if (!path) return HostedTouch::Missed;
        collection->tapItem(*path);
        return HostedTouch::Handled;
      }
  }
  return HostedTouch::Missed;
}

bool scrollImperative(Node& node, Point point, Point delta) {
  for (View* v = viewAt(node, point); v; v = v->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(v);
    if (!scroll || !scroll->isScrollEnabled()) continue;
    Point before = scroll->contentOffset();
    scroll->scrollBy(delta);
    // A scroll view already at its end does not move, so the whole delta is offered to the next
    // one out. Once one has moved, even by part of the delta, the rest is not passed on.
    if (scroll->contentOffset() != before) return true;
  }
  return false;
}

std::optional<ImperativeMatch> findImperativeText(Node* root, const std::string& text) {
  return findImperative(root, [&](const View& v) {
    // Empty texts are skipped, so searching for an empty string finds nothing, not the first blank
    // label.
    for (const auto& shown : textsOf(v))
      if (!shown.empty() && shown == text) return true;
    return false;
  });
}

std::optional<ImperativeMatch> findImperativeIdentifier(Node* root, const std::string& identifier) {
  return findImperative(root, [&](const View& v) { return v.accessibilityIdentifier() == identifier; });
}

bool hasImperativeFocus(Node* root) { return focusedInput(root) != nullptr; }

bool typeImperative(Node* root, const std::string& text) {
  View* input = focusedInput(root);
  // Without a focused input the pointer is null, both casts give null and the result is false.
  if (auto* field = dynamic_cast<TextField*>(input)) return field->type(text);
  if (auto* view = dynamic_cast<TextView*>(input)) return view->type(text);
  return false;
}

bool deleteBackwardImperative(Node* root) {
  View* input = focusedInput(root);
  if (auto* field = dynamic_cast<TextField*>(input)) return field->deleteBackward();
  if (auto* view = dynamic_cast<TextView*>(input)) return view->deleteBackward();
  return false;
}

bool clearImperative(Node* root) {
  namespace text = platform::foundation::text;
  View* input = focusedInput(root);
  if (auto* field = dynamic_cast<TextField*>(input))
    return field->replace({0, text::characterCount(field->text())}, "");
  if (auto* view = dynamic_cast<TextView*>(input)) return view->replace({0, text::characterCount(view->text())}, "");
  return false;
}

bool submitImperative(Node* root) {
  View* input = focusedInput(root);
  if (auto* field = dynamic_cast<TextField*>(input)) {
    // Return in a field counts as delivered whatever the delegate does with it; in a text view it
    // is ordinary typing, which can be refused.
    field->pressReturn();
    return true;
  }
  if (auto* view = dynamic_cast<TextView*>(input)) return view->type("\n");
  return false;
}

namespace {
void typeableFields(View& v, std::vector<TextField*>& out) {
  // Unlike findView, this also drops subtrees that take no touches, as nobody could tap a field
  // there.
  if (!visible(v) || !v.isUserInteractionEnabled()) return;
  // A disabled field is left out, but its subviews are still searched.
  if (auto* field = dynamic_cast<TextField*>(&v); field && field->isEnabled()) out.push_back(field);
  for (const auto& sub : v.subviews()) typeableFields(*sub, out);
}
}  // namespace

std::vector<TextField*> imperativeFields(const Node& node) {
  std::vector<TextField*> out;
  if (auto view = representedView(node)) typeableFields(*view, out);
  return out;
}

// Also null when the focused input is a text view.
TextField* focusedImperativeField(Node* root) { return dynamic_cast<TextField*>(focusedInput(root)); }

}  // namespace platform::ui::uikit
