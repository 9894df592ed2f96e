/*
 * A reusable cell with an identifier, a selected flag and one content view that each layout
 * stretches to the cell's bounds.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// An item of a collection view; its content goes into `contentView`, which fills the cell.
class CollectionViewCell : public View {
public:
  CollectionViewCell();
  std::string className() const override { return "UICollectionViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
  View& contentView() { return *contentView_; }
  virtual void prepareForReuse() {}
  bool isSelected() const { return selected_; }
  // Called with false on each dequeue and again when the cell is placed, so an override must bear
  // repeated calls with the same value.
  virtual void setSelected(bool selected) { selected_ = selected; }

  void layoutSubviews() override { contentView_->setFrame(bounds()); }
  std::string describe() const override { return "reuse=\"" + reuseIdentifier_ + "\""; }

private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
};

}  // namespace platform::ui::uikit
