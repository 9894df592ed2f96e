#pragma once

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

class ScrollView;

class ScrollViewDelegate {
public:
  virtual ~ScrollViewDelegate() = default;
  // After every change of the content offset, by a person or by code.
  virtual void scrollViewDidScroll(ScrollView&) {}
};

// A view whose subviews scroll: the content offset is the point of the content shown at the top-left.
class ScrollView : public View {
public:
  explicit ScrollView(Rect frame = {});
  std::string className() const override { return "UIScrollView"; }
  Point boundsOrigin() const override { return offset_; }

  Point contentOffset() const { return offset_; }
  // Moves the content to `offset` (not clamped, as on the platform) and tells the delegate.
  void setContentOffset(Point offset, bool animated = false);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size) { contentSize_ = size; }
  // The largest offset at which the content still fills the view (never below zero).
  Point maximumContentOffset() const;
  // A drag by a person: the offset moves by `delta`, clamped to the content.
  void scrollBy(Point delta);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool on) { scrollEnabled_ = on; }

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

protected:
  virtual void didScroll() {}

private:
  Point offset_{};
  Size contentSize_{};
  bool scrollEnabled_ = true;
  ScrollViewDelegate* delegate_ = nullptr;
};

}  // namespace platform::ui::uikit
