/*
 * Funnels drags and offsets set by code through `setContentOffset`, which reports a real change to
 * the subclass hook first and to the delegate second.
 */
#include "platform/ui/uikit/ScrollView.h"

#include <algorithm>

namespace platform::ui::uikit {

ScrollView::ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentOffset(Point offset, bool) {
  if (offset == offset_) return;
  offset_ = offset;
  // Either callback may release the last other owner of this view.
  auto keep = weak_from_this().lock();
  didScroll();
  if (delegate_) delegate_->scrollViewDidScroll(*this);
}

Point ScrollView::maximumContentOffset() const {
  return {std::max(0.0, contentSize_.width - frame().width()), std::max(0.0, contentSize_.height - frame().height())};
}

void ScrollView::scrollBy(Point delta) {
  if (!scrollEnabled_) return;
  Point max = maximumContentOffset();
  setContentOffset({std::clamp(offset_.x + delta.x, 0.0, max.x), std::clamp(offset_.y + delta.y, 0.0, max.y)});
}

}  // namespace platform::ui::uikit
