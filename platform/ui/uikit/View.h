#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/uikit/Layer.h"

namespace platform::ui::uikit {

class LayoutConstraint;

// How a view's content sits in its bounds (image views, scaled pictures).
enum class ViewContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// An imperative view: a rectangle in its superview's coordinates with a layer, subviews in drawing order and
// the constraints that place them. Superviews own their subviews; a view knows its superview without owning it.
class View : public std::enable_shared_from_this<View> {
public:
  explicit View(Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The class name used by dumps and type checks in tests ("UIView", "UILabel" ...).
  virtual std::string className() const { return "UIView"; }

  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return {{0, 0}, frame_.size}; }
  Point center() const { return frame_.center(); }
  void setCenter(Point center);

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  const std::optional<Color>& backgroundColor() const { return background_; }
  void setBackgroundColor(std::optional<Color> color) { background_ = std::move(color); }
  const std::optional<Color>& tintColor() const { return tint_; }
  // The own tint, or the nearest ancestor's, or the platform's accent.
  Color effectiveTintColor() const;
  void setTintColor(std::optional<Color> color);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isUserInteractionEnabled() const { return userInteraction_; }
  void setUserInteractionEnabled(bool enabled) { userInteraction_ = enabled; }
  bool clipsToBounds() const { return layer_.masksToBounds; }
  void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
  ViewContentMode contentMode() const { return contentMode_; }
  void setContentMode(ViewContentMode mode) { contentMode_ = mode; }
  // A scale about the centre; drawing only, like the layer transform.
  double transformScale() const { return scale_; }
  void setTransformScale(double scale) { scale_ = scale; }
  // What hit testing and the tree dump call the view.
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }

  Layer& layer() { return layer_; }
  const Layer& layer() const { return layer_; }

  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top (moving the view from its former superview).
  void addSubview(std::shared_ptr<View> view);
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  void removeFromSuperview();
  void bringSubviewToFront(View& view);
  bool isDescendant(const View& ancestor) const;
  // Every descendant: the direct subviews in order, then each subview's own list in turn.
  std::vector<std::shared_ptr<View>> allSubviews() const;
  // This view or the first descendant (depth first) with the tag.
  View* viewWithTag(int tag);

  // Constraints held by this view (the common ancestor of their items, as the platform keeps them).
  void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
  void removeConstraint(const LayoutConstraint& constraint);
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

  // Layout: setNeedsLayout marks, layoutIfNeeded applies the constraints of this subtree and calls
  // layoutSubviews top-down.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  // The size the view would like for `fitting` (unspecified axes: no limit). The default is the intrinsic
  // size, then a height or width constraint, then the extent of the subviews.
  virtual Size sizeThatFits(ProposedSize fitting) const;
  virtual std::optional<Size> intrinsicContentSize() const { return std::nullopt; }
  void sizeToFit();

  // Converts a point in this view's coordinates to the window's (the root view's).
  Point convertToRoot(Point p) const;
  // The deepest visible, interactive view under `point` (this view's coordinates), or null.
  View* hitTest(Point point);

  // Draws the view and its subviews with `origin` as the position of this view's top-left in the list.
  void draw(DisplayList& list, Point origin) const;
  // One line per view, indented by depth: class, frame and what it shows.
  std::string dump(int depth = 0) const;
  virtual std::string describe() const { return {}; }

  // The point of this view's own coordinates shown at its top-left: scroll views move it with their offset.
  virtual Point boundsOrigin() const { return {0, 0}; }

  // Called when the view joins or leaves a superview.
  virtual void didMoveToSuperview() {}

  // Whether the view is on screen: its root view is shown by a window, a presentation or a declarative tree.
  bool isInWindow() const { return inWindow_; }
  // For what shows a root view (windows, presentations, representables): the view and its subviews are now
  // shown, or no longer.
  void setShownInWindow(bool shown);
  // Called when the view comes into a window or leaves it.
  virtual void didMoveToWindow() {}

  // Asks whatever shows the root view to draw again; layout changes ask too.
  void setNeedsDisplay();
  // For what shows a root view: called when the root or a view inside it asks to be drawn again.
  void setDisplayHandler(std::function<void()> handler) { displayHandler_ = std::move(handler); }

protected:
  // The content between the layer's background and the subviews (text, images ...).
  virtual void drawContent(DisplayList& /*list*/, Rect /*frame*/) const {}
  virtual void frameDidChange(Rect /*old*/) {}

private:
  void detachFromSuperview();
  void applyConstraints();
  void refreshWindow();

  Rect frame_;
  bool hidden_ = false;
  double alpha_ = 1;
  std::optional<Color> background_;
  std::optional<Color> tint_;
  int tag_ = 0;
  bool userInteraction_ = true;
  ViewContentMode contentMode_ = ViewContentMode::ScaleToFill;
  double scale_ = 1;
  std::string accessibilityIdentifier_;
  Layer layer_;
  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  bool needsLayout_ = true;
  bool inWindow_ = false;
  bool shownAsRoot_ = false;
  std::function<void()> displayHandler_;
};

// Makes a view of type T and returns it as a shared pointer (views live behind shared pointers).
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace platform::ui::uikit
