#pragma once

#include <memory>
#include <string>

#include "platform/ui/uikit/View.h"

namespace platform::ui::uikit {

// A row of a table view. Its content goes into `contentView`, which fills the cell.
class TableViewCell : public View {
public:
  TableViewCell();
  std::string className() const override { return "UITableViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
  View& contentView() { return *contentView_; }
  const View& contentView() const { return *contentView_; }

  // Called when the cell is taken from the reuse queue, before the data source fills it again.
  virtual void prepareForReuse() {}
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);

  void layoutSubviews() override;
  // Self-sizing: the height the content view's constraints and subviews need at `fitting.width`.
  Size sizeThatFits(ProposedSize fitting) const override;
  std::string describe() const override { return "reuse=\"" + reuseIdentifier_ + "\""; }

private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
};

}  // namespace platform::ui::uikit
