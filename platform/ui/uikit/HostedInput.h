#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/Node.h"

namespace platform::ui::uikit {

class TextField;

// A drawn point in the layout space of `node`'s frame: the inverse of the ancestors' drawing transforms
// (offsets, scroll positions), outermost first, as hit testing applies them.
Point laidOutPoint(const Node& node, Point drawn);

// Touches, typing and lookups that a host of the declarative tree hands to the imperative views shown by
// its representables. Points are where things are drawn in the window, as the hosts see them.

// Whether the node shows an imperative view (a view or controller representable).
bool showsImperativeView(const Node& node);

// What became of a touch on a representable's area: no imperative view took it (the declarative views
// around the representable may), a view took it and refused it (a disabled control), or a view acted on it.
enum class HostedTouch { Missed, Refused, Handled };

// A tap at `point` on the representable `node`: the deepest visible, interactive view under it gets it. A
// text field (or an editable text view) takes the focus, a button sends its touch-up-inside actions, a
// table row or collection item is selected; a view inside one of those passes the tap up to it.
HostedTouch tapImperative(Node& node, Point point);
// Scrolls the innermost scrollable view under `point` by `delta` points of content; false when none moved.
bool scrollImperative(Node& node, Point point, Point delta);

// An imperative view found by what it shows, in the representable `node` that shows it, with the window
// point of its centre.
struct ImperativeMatch {
  Node* node = nullptr;
  Point point{};
};
// The first visible view (depth first, in drawing order) among the representables under `root` whose text
// is `text`: a label's text, a button's current title, a text field's text or placeholder, a text view's text.
std::optional<ImperativeMatch> findImperativeText(Node* root, const std::string& text);
// The same for an accessibility identifier.
std::optional<ImperativeMatch> findImperativeIdentifier(Node* root, const std::string& identifier);

// Typing into the imperative text input that has the focus, when it is shown by a representable under
// `root`. Each is false when there is no such input or it refused the change.
bool hasImperativeFocus(Node* root);
bool typeImperative(Node* root, const std::string& text);
bool deleteBackwardImperative(Node* root);
bool clearImperative(Node* root);
// Return: a text field tells its delegate; a text view takes a line break.
bool submitImperative(Node* root);

// The text fields the representable `node` shows that a diner could type into (visible, enabled, taking
// touches), in drawing order.
std::vector<TextField*> imperativeFields(const Node& node);
// The imperative text field with the focus, when a representable under `root` shows it.
TextField* focusedImperativeField(Node* root);

}  // namespace platform::ui::uikit
