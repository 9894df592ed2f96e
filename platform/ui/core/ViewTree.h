#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/OnceFunction.h"
#include "platform/foundation/WeakReference.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/render/DisplayList.h"

namespace platform::ui {

// The retained tree of one window. A change marks the nodes that read it dirty; the next turn of the main
// queue re-evaluates only those bodies, reconciles by identity, lays out and draws if anything changed.
//
// Threading: a tree belongs to the main thread. State set elsewhere is posted there first (onMainQueue), and
// the update the tree schedules for itself runs as a main run-loop task that holds only a weak reference, so
// a tree destroyed before its turn is simply skipped. Ownership: the tree owns the root node, each node owns
// its children, and the nodes own the state of their views; host code keeps Node pointers only until the
// next update. Events queued during an update (appear, disappear, change) run once, after it, in order.
class ViewTree {
public:
  ViewTree(Size windowSize, EdgeInsets safeArea);
  ~ViewTree();
  ViewTree(const ViewTree&) = delete;
  ViewTree& operator=(const ViewTree&) = delete;

  void setRoot(AnyView root);
  Node* root() const { return root_.get(); }
  Size windowSize() const { return windowSize_; }
  // A new size for the window the tree fills: the same nodes (and their state) are brought up to date with
  // the new size in their environment and laid out again.
  void resize(Size windowSize, EdgeInsets safeArea);
  // The safe insets, the keyboard's included while it shows; the window's own insets without it.
  EdgeInsets safeArea() const;
  EdgeInsets containerSafeArea() const { return safeArea_; }
  // The area inside the safe insets, where the root is laid out.
  Rect safeRect() const;
  // The on-screen keyboard shows while a text input has the focus. A window typed into from a physical
  // keyboard has none: nothing of it is covered.
  double keyboardHeight() const { return focused_ && onScreenKeyboard_ ? kKeyboardHeight : 0; }
  void setOnScreenKeyboard(bool shown);

  // Runs the pending update now (hosts call it on each main-queue turn; tests after a change).
  void update();
  bool needsUpdate() const { return !dirty_.empty() || layoutNeeded_; }
  // Whether an update is under way: its bodies, its layout, or the events that follow them (appear, disappear,
  // change callbacks), which may still be followed by a layout of what they changed.
  bool isUpdating() const { return updating_ || eventsRunning_ > 0; }
  // Fails a check unless the tree hangs together: every child names its parent, every node in it is mounted
  // (or a deferred row), every changed node waits for the next update, every frame is finite. The test host
  // runs it after each update.
  void checkInvariants() const;
  void setNeedsLayout();
  const DisplayList& displayList() const { return displayList_; }
  // Called after each update that drew a new display list.
  std::function<void()> onFrame;
  // After the next update that draws, the caches give back what the screens left behind (a page popped, a
  // sheet dismissed): by then the nodes of what left are gone and those still shown hold what they use. Once
  // the app is idle they give back again what the screen had on its way and freed after it went.
  void trimMemoryAfterNextFrame() { trimAfterFrame_ = true; }
  int frameCount() const { return frameCount_; }

  // Work that follows a reconciliation (appear, disappear, change callbacks), run once it finished.
  void enqueue(platform::foundation::OnceFunction<void()> event);

  // Text input focus: the field that takes typed text, or null. Moving it updates the focus states tied to
  // the inputs that lose and take it.
  Node* focusedNode() const { return focused_; }
  // Device pixels per point of the screen the tree is shown on (the window's scale; 1 for the test host).
  // Scroll offsets stay on this pixel grid, so a frame that only scrolled moves its pixels by whole ones.
  double pixelsPerPoint() const { return pixelsPerPoint_; }
  void setPixelsPerPoint(double scale) { pixelsPerPoint_ = scale > 0 ? scale : 1; }

  // The row a scroll is bringing into view, which lazy containers keep built however far it still is.
  Node* scrollTarget() const { return scrollTarget_; }
  void setScrollTarget(Node* node) { scrollTarget_ = node; }
  void setFocus(Node* node);

  // The visible rect of the innermost scroll view being placed (pinned headers stick to it).
  std::vector<Rect>& viewportStack() { return viewports_; }
  // Beside each of those: how far lazy rows built or let go above the visible area moved what shows in it, for
  // the scroll view to take back so the diner's place stays put.
  std::vector<Point>& viewportShiftStack() { return viewportShifts_; }
  // While a scroll view draws its content, what lies far outside it is not drawn.
  std::vector<Rect>& drawingCullStack() { return culls_; }

private:
  friend class Node;
  void noteDirty(Node* node);
  void rebuildDirty();
  // Whether the node hangs from this tree's root (and so a walk from the root would meet it).
  bool attached(const Node* node) const;
  void forget(Node* node);
  void dropFocus();
  void scheduleUpdate();
  void runEvents();
  void layoutAndDraw();

  Size windowSize_;
  EdgeInsets safeArea_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> dirty_;
  // The dirty nodes of the round being rebuilt; a node destroyed meanwhile is set to null.
  std::vector<Node*> rebuilding_;
  std::vector<platform::foundation::OnceFunction<void()>> events_;
  std::vector<Rect> viewports_;
  std::vector<Point> viewportShifts_;
  std::vector<Rect> culls_;
  Node* focused_ = nullptr;
  Node* scrollTarget_ = nullptr;
  double pixelsPerPoint_ = 1;
  bool onScreenKeyboard_ = true;
  bool scheduled_ = false;
  bool layoutNeeded_ = false;
  bool updating_ = false;
  bool trimAfterFrame_ = false;
  int eventsRunning_ = 0;  // nested runs of the queued events
  int frameCount_ = 0;
  // Moves on with every layout asked for without a change of the tree (a scroll, the keyboard), whose
  // placements depend on more than frames: nodes placed in an earlier epoch are placed again.
  unsigned placementEpoch_ = 1;
  DisplayList displayList_;
  platform::foundation::WeakAnchor<ViewTree> weakAnchor_{this};
};

}  // namespace platform::ui
