/*
 * Ends text editing on a tap outside text inputs, for both the declarative tree's focus and the
 * imperative first responder. The tap is hit-tested through the tree and, where a node shows an
 * imperative view, on into that view.
 */
#include "platform/ui/uikit/KeyboardManager.h"

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/uikit/FirstResponder.h"
#include "platform/ui/uikit/HostedInput.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextField.h"
#include "platform/ui/uikit/TextView.h"
#include "platform/ui/views/TextField.h"

namespace platform::ui::uikit {

namespace {

// Walks up the superviews because the hit can be a view inside the field. A text view that is not
// editable does not count by itself, but its ancestors are still checked.
bool isImperativeInput(const View* view) {
  for (; view; view = view->superview()) {
    if (dynamic_cast<const TextField*>(view)) return true;
    if (auto* text = dynamic_cast<const TextView*>(view); text && text->isEditable()) return true;
  }
  return false;
}

bool landsOnTextInput(Node* hit, Point point) {
  if (hit && showsImperativeView(*hit)) {
    if (auto root = representedView(*hit)) {
      // The hit test takes a point relative to the represented view: (30, 50) with the view's
      // origin at (10, 20) becomes (20, 30).
      Point local = laidOutPoint(*hit, point) - root->frame().origin;
      if (isImperativeInput(root->hitTest(local))) return true;
    }
  }
  for (Node* n = hit; n; n = n->parent())
    if (dynamic_cast<const TextFieldView*>(n->primitive())) return true;
  return false;
}

}  // namespace

KeyboardManager& KeyboardManager::shared() {
  static KeyboardManager instance;
  return instance;
}

bool KeyboardManager::touchBegan(ViewTree& tree, Point point) {
  if (!resignOnTouchOutside_) return false;
  bool declarative = tree.focusedNode() != nullptr;
  bool imperative = firstResponder() != nullptr;
  if (!declarative && !imperative) return false;
  // A tree without a root gives a null hit, which counts as outside.
  if (landsOnTextInput(tree.root() ? tree.root()->hitTest(point) : nullptr, point)) return false;
  if (declarative) tree.setFocus(nullptr);
  if (imperative) resignCurrentFirstResponder();
  return true;
}

}  // namespace platform::ui::uikit
