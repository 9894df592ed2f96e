/*
 * Holds the state of a spinner view. The style is set at construction and has no setter, so the
 * intrinsic size stays fixed, while the animating and hiding flags decide whether starting,
 * stopping or a changed setting hides the view.
 */
#pragma once

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

enum class ActivityIndicatorStyle { Medium, Large };

// A spinner: 20 points (medium) or 37 points (large) square; hidden while stopped unless told otherwise.
class ActivityIndicator : public View {
public:
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::Medium);
  std::string className() const override { return "UIActivityIndicatorView"; }

  ActivityIndicatorStyle style() const { return style_; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = std::move(color); }
  bool isAnimating() const { return animating_; }
  void startAnimating();
  void stopAnimating();
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  // The same side lengths as the frame set by the constructor.
  std::optional<Size> intrinsicContentSize() const override;
  std::string describe() const override { return animating_ ? "animating" : "stopped"; }

protected:
  void drawContent(DisplayList& list, Rect frame) const override;

private:
  ActivityIndicatorStyle style_;
  Color color_ = colors::gray;
  bool animating_ = false;
  // The constructor hides the view outright, so this default has to agree with it.
  bool hidesWhenStopped_ = true;
};

}  // namespace platform::ui::uikit
