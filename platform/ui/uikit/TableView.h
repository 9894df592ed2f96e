#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/IndexPath.h"
#include "platform/ui/uikit/ReusePool.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TableViewCell.h"

namespace platform::ui::uikit {

class TableView;

class TableViewDataSource {
public:
  virtual ~TableViewDataSource() = default;
  virtual std::size_t numberOfSections(TableView&) { return 1; }
  virtual std::size_t numberOfRows(TableView&, std::size_t section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRow(TableView&, IndexPath indexPath) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
  // Nothing: the table's row height (or the cell's own height for automatic rows).
  virtual std::optional<double> heightForRow(TableView&, IndexPath) { return std::nullopt; }
  virtual void didSelectRow(TableView&, IndexPath) {}
  virtual void didDeselectRow(TableView&, IndexPath) {}
  virtual std::shared_ptr<View> viewForHeader(TableView&, std::size_t /*section*/) { return nullptr; }
  virtual std::optional<double> heightForHeader(TableView&, std::size_t) { return std::nullopt; }
  virtual std::shared_ptr<View> viewForFooter(TableView&, std::size_t /*section*/) { return nullptr; }
  virtual std::optional<double> heightForFooter(TableView&, std::size_t) { return std::nullopt; }
};

enum class ScrollPosition { None, Top, Middle, Bottom };

// Rows in sections, stacked vertically. Only the rows in the visible area have cells; cells leaving it wait
// in the reuse pool of their identifier. Rows of `automaticDimension` height take their cell's own height.
class TableView : public ScrollView {
public:
  static constexpr double automaticDimension = -1;

  explicit TableView(Rect frame = {});
  std::string className() const override { return "UITableView"; }

  TableViewDataSource* dataSource() const { return dataSource_; }
  void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
  TableViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TableViewDelegate* d);

  // A prototype: cells for `identifier` are made by `factory`.
  void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
  template <class Cell>
  void registerCell(const std::string& identifier) {
    registerCell(identifier, [] { return std::make_shared<Cell>(); });
  }
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double h) { rowHeight_ = h; }
  void setTableHeaderView(std::shared_ptr<View> view);
  void setTableFooterView(std::shared_ptr<View> view);
  View* tableHeaderView() const { return tableHeader_.get(); }
  View* tableFooterView() const { return tableFooter_.get(); }
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }

  // Asks the data source again for everything and lays out the visible rows.
  void reloadData();
  std::size_t numberOfSections() const { return rows_.size(); }
  std::size_t numberOfRows(std::size_t section) const;
  Rect rectForRow(IndexPath indexPath) const;
  // The cell shown for the row, or null when the row is not visible.
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  void scrollToRow(IndexPath indexPath, ScrollPosition position, bool animated);

  // A tap on a row: selects it and tells the delegate.
  void tapRow(IndexPath indexPath);
  void selectRow(std::optional<IndexPath> indexPath, bool animated, ScrollPosition position);
  void deselectRow(IndexPath indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }

  void layoutSubviews() override;
  std::string describe() const override;

protected:
  void didScroll() override;
  void frameDidChange(Rect old) override;

private:
  struct Section {
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> rowHeights;
    double top = 0;
  };
  bool validIndexPath(IndexPath p) const;
  void measure();
  void tile();
  void recycleAll();

  TableViewDataSource* dataSource_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  ReusePool<TableViewCell> pool_;
  double rowHeight_ = 44;
  bool allowsSelection_ = true;
  std::shared_ptr<View> tableHeader_;
  std::shared_ptr<View> tableFooter_;
  std::vector<Section> rows_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  // Cells made while measuring self-sizing rows, kept for the layout that follows.
  std::map<IndexPath, std::shared_ptr<TableViewCell>> measured_;
  std::vector<std::shared_ptr<View>> sectionViews_;
  std::optional<IndexPath> selected_;
  bool loaded_ = false;
  bool reloading_ = false;
};

}  // namespace platform::ui::uikit
