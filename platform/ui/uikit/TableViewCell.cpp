/*
 * Builds a cell around one content view that fills its bounds, and measures it by laying that view
 * out at the proposed width.
 */
#include "platform/ui/uikit/TableViewCell.h"

namespace platform::ui::uikit {

TableViewCell::TableViewCell() : View(Rect{{0, 0}, {320, 44}}) {
  contentView_ = make<View>(bounds());
  addSubview(contentView_);
}

void TableViewCell::setSelected(bool selected, bool) { selected_ = selected; }

void TableViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

Size TableViewCell::sizeThatFits(ProposedSize fitting) const {
  double width = fitting.width.value_or(frame().width());
  // The trial width is really applied, although the method is const; layoutSubviews later restores
  // the bounds.
  contentView_->setFrame({{0, 0}, {width, contentView_->frame().height()}});
  contentView_->setNeedsLayout();
  contentView_->layoutIfNeeded();
  return {width, contentView_->sizeThatFits({width, std::nullopt}).height};
}

}  // namespace platform::ui::uikit
