/*
 * Starts a cell at 50 by 50 with its content view already attached.
 */
#include "platform/ui/uikit/CollectionViewCell.h"

namespace platform::ui::uikit {

CollectionViewCell::CollectionViewCell() : View(Rect{{0, 0}, {50, 50}}) {
  contentView_ = make<View>(bounds());
  addSubview(contentView_);
}

}  // namespace platform::ui::uikit
