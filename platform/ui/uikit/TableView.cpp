/*
 * Measures the whole table up front, then attaches cells only for the rows in view. `reloadData`
 * returns the cells to the pool, `measure` turns the answers of the data source and delegate into
 * `rows_` and the content size, and `tile` matches cells, headers and footers to the current
 * offset. Scrolling and a new height only tile again, while a new width reloads. Index paths are
 * checked against `rows_`, so they are valid as of the last measuring. `reloading_` keeps
 * callbacks made during a reload from starting another pass.
 */
#include "platform/ui/uikit/TableView.h"

#include <algorithm>

namespace platform::ui::uikit {

TableView::TableView(Rect frame) : ScrollView(frame) {}

void TableView::setDelegate(TableViewDelegate* d) {
  delegate_ = d;
  // The base class keeps its own pointer for scroll events, so both must be set or one kind of
  // callback is lost.
  ScrollView::setDelegate(d);
}

void TableView::registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory) {
  pool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, IndexPath) {
  auto cell = pool_.dequeue(identifier);
  // A pooled cell may still be marked from its former row; `tile` applies the new row's state
  // later.
  cell->setSelected(false);
  return cell;
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  if (tableHeader_) tableHeader_->removeFromSuperview();
  tableHeader_ = std::move(view);
  if (tableHeader_) addSubview(tableHeader_);
  // The header's height shifts every row, so the offsets must be measured again; before the first
  // load there are none.
  if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooter_) tableFooter_->removeFromSuperview();
  tableFooter_ = std::move(view);
  if (tableFooter_) addSubview(tableFooter_);
  if (loaded_) reloadData();
}

std::size_t TableView::numberOfRows(std::size_t section) const {
  return section < rows_.size() ? rows_[section].rowHeights.size() : 0;
}

bool TableView::validIndexPath(IndexPath p) const {
  return p.section < rows_.size() && p.row < rows_[p.section].rowHeights.size();
}

void TableView::recycleAll() {
  for (auto& [path, cell] : visible_) {
    cell->removeFromSuperview();
    pool_.recycle(cell);
  }
  visible_.clear();
  for (auto& v : sectionViews_) v->removeFromSuperview();
  sectionViews_.clear();
}

void TableView::reloadData() {
  // A data source or delegate that asks for a reload while answering this one is ignored.
  if (reloading_) return;
  reloading_ = true;
  loaded_ = true;
  auto keep = weak_from_this().lock();
  // Recycling comes first so that cells made while measuring can reuse the old ones.
  recycleAll();
  measure();
  tile();
  reloading_ = false;
}

void TableView::measure() {
  rows_.clear();
  measured_.clear();
  if (!dataSource_) return;
  std::size_t sections = dataSource_->numberOfSections(*this);
  double y = tableHeader_ ? tableHeader_->frame().height() : 0;
  for (std::size_t s = 0; s < sections; ++s) {
    Section section;
    section.top = y;
    if (delegate_) {
      auto header = delegate_->heightForHeader(*this, s);
      auto footer = delegate_->heightForFooter(*this, s);
      section.headerHeight = std::max(0.0, header.value_or(0));
      section.footerHeight = std::max(0.0, footer.value_or(0));
      // A missing height means the view's own height counts. A given height wins, even zero, and
      // then the view isn't asked for here.
      if (!header)
        if (auto v = delegate_->viewForHeader(*this, s)) section.headerHeight = v->frame().height();
      if (!footer)
        if (auto v = delegate_->viewForFooter(*this, s)) section.footerHeight = v->frame().height();
    }
    std::size_t count = dataSource_->numberOfRows(*this, s);
    for (std::size_t r = 0; r < count; ++r) {
      IndexPath path{s, r};
      std::optional<double> height = delegate_ ? delegate_->heightForRow(*this, path) : std::nullopt;
      double h = height.value_or(rowHeight_);
      // An automatic height needs the real cell, so each such row gets one now, in view or not. It
      // is kept in `measured_` so that `tile` can use it without asking the data source twice.
      if (h == automaticDimension) {
        auto cell = dataSource_->cellForRow(*this, path);
        h = cell ? cell->sizeThatFits({frame().width(), std::nullopt}).height : 0;
        if (cell) measured_[path] = cell;
      }
      section.rowHeights.push_back(std::max(0.0, h));
    }
    // After a table header of 40, a section with header 30, footer 20 and two rows of 44 starts at
    // 40, and the next one at 40 + 50 + 88 = 178.
    y += section.headerHeight + section.footerHeight;
    for (double h : section.rowHeights) y += h;
    rows_.push_back(std::move(section));
  }
  if (tableFooter_) y += tableFooter_->frame().height();
  // The content is as wide as the table, so a drag can't move it sideways.
  setContentSize({frame().width(), y});
}

// The result is in content coordinates, found by adding up the rows before it; an unknown path
// gives an empty rectangle.
Rect TableView::rectForRow(IndexPath p) const {
  if (!validIndexPath(p)) return {};
  const Section& s = rows_[p.section];
  double y = s.top + s.headerHeight;
  for (std::size_t r = 0; r < p.row; ++r) y += s.rowHeights[r];
  return {{0, y}, {frame().width(), s.rowHeights[p.row]}};
}

void TableView::tile() {
  double top = contentOffset().y, bottom = top + frame().height();
  double width = frame().width();
  if (tableHeader_) tableHeader_->setFrame({{0, 0}, {width, tableHeader_->frame().height()}});
  // Rows that left the visible area go back to the pool.
  for (auto it = visible_.begin(); it != visible_.end();) {
    Rect r = rectForRow(it->first);
    // A row that only touches an edge is out: at offset 88 with rows of 44 from zero, row 1 ends
    // at 88 and goes, row 2 stays. Cells leaving here can serve the rows that come in below.
    if (!validIndexPath(it->first) || r.maxY() <= top || r.minY() >= bottom) {
      it->second->removeFromSuperview();
      pool_.recycle(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  // Header and footer views aren't pooled: each pass detaches them and asks the delegate again for
  // every section that gives them a height.
  for (auto& v : sectionViews_) v->removeFromSuperview();
  sectionViews_.clear();
  for (std::size_t s = 0; s < rows_.size(); ++s) {
    const Section& section = rows_[s];
    double y = section.top;
    if (delegate_ && section.headerHeight > 0)
      if (auto v = delegate_->viewForHeader(*this, s)) {
        v->setFrame({{0, y}, {width, section.headerHeight}});
        addSubview(v);
        sectionViews_.push_back(v);
      }
    y += section.headerHeight;
    for (std::size_t r = 0; r < section.rowHeights.size(); ++r) {
      double h = section.rowHeights[r];
      IndexPath path{s, r};
      bool shown = y < bottom && y + h > top && h > 0;
      if (shown && !visible_.count(path) && dataSource_) {
        std::shared_ptr<TableViewCell> cell;
        if (auto it = measured_.find(path); it != measured_.end()) {
          cell = it->second;
          // Taken out of `measured_`, or the end of this pass would recycle a cell that is on
          // screen.
          measured_.erase(it);
        } else {
          cell = dataSource_->cellForRow(*this, path);
        }
        // A data source that returns no cell gets an empty row.
        if (!cell) cell = std::make_shared<TableViewCell>();
        // The selection lives in `selected_`, so a selected row that scrolls out and back is
        // marked again.
        cell->setSelected(selected_ == path);
        visible_[path] = cell;
        addSubview(cell);
      }
      if (auto it = visible_.find(path); it != visible_.end()) {
        it->second->setFrame({{0, y}, {width, h}});
        it->second->layoutIfNeeded();
      }
      y += h;
    }
    if (delegate_ && section.footerHeight > 0)
      if (auto v = delegate_->viewForFooter(*this, s)) {
        v->setFrame({{0, y}, {width, section.footerHeight}});
        addSubview(v);
        sectionViews_.push_back(v);
      }
  }
  // Cells measured for rows out of view go to the pool; their heights stay in `rows_`, and the
  // data source is asked again when those rows scroll in.
  for (auto& [path, cell] : measured_) pool_.recycle(cell);
  measured_.clear();
  if (tableFooter_) {
    tableFooter_->setFrame(
        {{0, contentSize().height - tableFooter_->frame().height()}, {width, tableFooter_->frame().height()}});
  }
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath p) const {
  auto it = visible_.find(p);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> out;
  for (auto& [path, cell] : visible_) out.push_back(cell);
  return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> out;
  for (auto& [path, cell] : visible_) out.push_back(path);
  return out;
}

void TableView::scrollToRow(IndexPath p, ScrollPosition position, bool animated) {
  if (!validIndexPath(p)) return;
  Rect r = rectForRow(p);
  double h = frame().height(), y = contentOffset().y;
  switch (position) {
    case ScrollPosition::Top:
      y = r.minY();
      break;
    case ScrollPosition::Middle:
      y = r.midY() - h / 2;
      break;
    case ScrollPosition::Bottom:
      y = r.maxY() - h;
      break;
    // Moves as little as possible: in a table 400 high at offset 100, a row from 480 to 524 gives
    // 524 - 400 = 124, and a row already in full view moves nothing.
    case ScrollPosition::None:
      if (r.minY() < y)
        y = r.minY();
      else if (r.maxY() > y + h)
        y = r.maxY() - h;
      break;
  }
  // `setContentOffset` doesn't clamp, and the first row at the bottom would otherwise give a
  // negative offset.
  y = std::clamp(y, 0.0, maximumContentOffset().y);
  setContentOffset({contentOffset().x, y}, animated);
}

// The path for a person's tap, which tells the delegate; `selectRow` and `deselectRow` called from
// code don't. Tapping the selected row again reports only the selection.
void TableView::tapRow(IndexPath p) {
  if (!allowsSelection_ || !validIndexPath(p) || !isUserInteractionEnabled()) return;
  auto keep = weak_from_this().lock();
  if (selected_ && *selected_ != p) {
    // Copied because `deselectRow` clears `selected_` before the delegate hears of the old row.
    IndexPath old = *selected_;
    deselectRow(old, false);
    if (delegate_) delegate_->didDeselectRow(*this, old);
  }
  selectRow(p, false, ScrollPosition::None);
  if (delegate_) delegate_->didSelectRow(*this, p);
}

void TableView::selectRow(std::optional<IndexPath> p, bool animated, ScrollPosition position) {
  if (selected_)
    if (auto cell = cellForRow(*selected_)) cell->setSelected(false, animated);
  // No path, or one outside the table, clears the selection.
  selected_ = p && validIndexPath(*p) ? p : std::nullopt;
  if (!selected_) return;
  if (auto cell = cellForRow(*selected_)) cell->setSelected(true, animated);
  // `None` leaves the offset alone here, whereas `scrollToRow` takes it as the smallest move that
  // shows the row.
  if (position != ScrollPosition::None) scrollToRow(*selected_, position, animated);
}

void TableView::deselectRow(IndexPath p, bool animated) {
  if (selected_ != p) return;
  if (auto cell = cellForRow(p)) cell->setSelected(false, animated);
  selected_.reset();
}

void TableView::layoutSubviews() {
  // The first layout loads the data, as the platform's tables do.
  if (!loaded_ && dataSource_)
    reloadData();
  else if (loaded_ && !reloading_)
    tile();
}

void TableView::didScroll() {
  if (loaded_ && !reloading_) tile();
}

void TableView::frameDidChange(Rect old) {
  // Automatic row heights and the content size depend on the width; a new height only changes
  // which rows are in view.
  if (loaded_ && old.size.width != frame().width()) {
    reloadData();
  } else if (loaded_ && !reloading_) {
    tile();
  }
}

std::string TableView::describe() const {
  std::string out = "sections=" + std::to_string(rows_.size());
  out += " offset=" + std::to_string(int(contentOffset().y));
  return out;
}

}  // namespace platform::ui::uikit
