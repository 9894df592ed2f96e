#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/Gesture.h"

namespace platform::ui {

class GestureView;

// Turns a display list into a PNG file at `scale` pixels per point. The painter installs one.
using PngWriter = std::function<bool(const DisplayList& list, double scale, const std::string& path)>;
void installPngWriter(PngWriter writer);

// A headless window at device size for tests and automation: it shows a view, finds elements, performs
// touches and typing, runs the main loop on a virtual clock, and dumps the laid-out tree.
class TestHost {
public:
  explicit TestHost(Size window = {kDeviceWidth, kDeviceHeight},
                    EdgeInsets safeArea = {kSafeAreaTop, 0, kSafeAreaBottom, 0});
  explicit TestHost(AnyView root);
  ~TestHost();

  // Shows `root` in a presentation root (unless it is one), so sheets, covers and alerts work in it.
  void show(AnyView root);
  ViewTree& tree() { return tree_; }

  // Runs the main queue until nothing is due and brings the tree up to date.
  void settle();
  // Moves the virtual clock on, running what falls due, then settles.
  void advance(platform::foundation::Duration span);

  // Lookups return the first match in drawing order. Texts and identifiers of imperative views shown by a
  // representable are found too (when no declarative view matches): the representable's node is returned.
  Node* findText(const std::string& text) const;
  Node* findIdentifier(const std::string& identifier) const;
  Node* findType(const std::string& typeName, std::size_t index = 0) const;
  std::vector<Node*> findAllType(const std::string& typeName) const;
  std::vector<Node*> findAll(const std::function<bool(const Node&)>& match) const;

  // Touches. Each returns whether something handled it, and settles afterwards.
  bool tap(Point point);
  bool tap(const Node* element);
  // A tap as a desktop's click: on a control (a button, a toggle, a tappable view) outside the field being
  // edited, that field gives up the focus first, so what the end of its editing runs comes before the control's
  // action (which is the one under the pointer when the click came, whatever the field's end then shows).
  bool click(Point point);
  // Presses the button the key stands for: the front-most enabled one with that shortcut (or the only-way-out
  // one, which either key presses) that a tap at its centre reaches (none behind a cover or an alert), as a key
  // does: the field being edited keeps the focus. False when there is none.
  bool pressShortcut(KeyboardShortcut shortcut);
  // These tap an imperative view found by its text or identifier at its own centre.
  bool tapText(const std::string& text);
  bool tapIdentifier(const std::string& identifier);
  // A drag goes to the drag gestures under `from`, else scrolls the scroll view there, else moves the sheet
  // it began on (between detents, or down to close it).
  bool drag(Point from, Point to);
  // Whether a drag that starts at `point` and has moved by `moved` goes to a drag gesture there (rather than to
  // a scroll view).
  bool hasDragGestureAt(Point point, Point moved) const;
  // A finger that goes down and stays. It belongs to the nearest drag gesture under `at` that starts at a touch
  // (minimum distance 0), which hears of it at once, of each move and of the lift; the press stays with that
  // gesture wherever it moves and whatever the view tree becomes meanwhile, as a touch stays with the view it
  // began on. False (and no press) when no such gesture is under `at`.
  bool pressDown(Point at);
  bool pressMove(Point to);
  bool pressUp(Point at);
  bool isPressing() const { return press_.has_value(); }
  Point pressStart() const { return pressStart_; }
  // Scrolls the scroll view under `element` (or containing it) by `delta` points of content.
  bool scroll(const Node* element, Point delta);
  // Scrolls what is under the window point `at` by `delta` points of content, as a wheel there does: an imperative
  // scroll view first, else the declarative ones around what a touch there hits. True when something moved.
  bool scrollAt(Point at, Point delta);

  // Typing goes to the focused field: a declarative one, or an imperative one inside a representable.
  bool type(const std::string& text);
  bool clearText();
  bool submit();
  Node* focusedField() const { return tree_.focusedNode(); }
  // Moves the focus to the next (or previous) field a diner could touch, in drawing order, wrapping round;
  // with none focused, to the first (or last). False when there is no field to move to.
  bool moveFocus(bool forward);

  // One line per node: type, frame and what it shows (texts, colours, fonts by name).
  std::string dump() const;
  const DisplayList& displayList() const { return tree_.displayList(); }
  // What a picture of the host shows: the tree's drawing, with the on-screen keyboard over its band while it shows.
  DisplayList shownDrawing() const;
  bool writePng(const std::string& path, double scale = 1) const;

private:
  // A tap at the point on the tree as it stands; a click (`endsEditing`) first takes the focus from the field
  // being edited when it lands on a control outside it. A key's press of a button (`touch` false) is no touch, so
  // it ends no editing by itself.
  bool tapAt(Point point, bool endsEditing = false, bool touch = true);
  void checkTree() const;
  std::vector<Node*> chainAt(Point point, bool forDrag = false) const;
  // The nearest enabled drag gesture under `point`; with `startsAtTouch`, only one whose minimum distance is 0;
  // with `moved`, only one that takes a drag gone that way.
  const GestureView* dragGestureAt(Point point, bool startsAtTouch, std::optional<Point> moved = std::nullopt) const;
  void focus(Node* field);
  // Redraws and settles after input that went to imperative views; returns `changed`.
  bool hostedChanged(bool changed);

  ViewTree tree_;
  std::optional<GestureSpec> press_;
  Point pressStart_{};
};

}  // namespace platform::ui
