/*
 * Turns the data source's counts and the flow layout into a frame per item, and keeps cells just
 * for the frames that meet the visible area. A reload recycles the cells, measures everything
 * again and then tiles; scrolling only tiles, over the frames already measured. The first layout
 * with a data source does the first load. The selection is held as an index path apart from the
 * cells, so it outlasts a cell that scrolls away and is recycled.
 */
#include "platform/ui/uikit/CollectionView.h"

#include <algorithm>

namespace platform::ui::uikit {

CollectionView::CollectionView(Rect frame, FlowLayout layout) : ScrollView(frame), layout_(layout) {}

// The base class gets the same object, so one delegate hears both scrolling and selection.
void CollectionView::setDelegate(CollectionViewDelegate* d) {
  delegate_ = d;
  ScrollView::setDelegate(d);
}

void CollectionView::registerCell(const std::string& identifier,
                                  std::function<std::shared_ptr<CollectionViewCell>()> factory) {
  pool_.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier, IndexPath) {
  auto cell = pool_.dequeue(identifier);
  // A pooled cell may still be marked from its last item; tile sets the right value once the data
  // source has returned it.
  cell->setSelected(false);
  return cell;
}

std::size_t CollectionView::numberOfItems(std::size_t section) const {
  return section < frames_.size() ? frames_[section].size() : 0;
}

Rect CollectionView::frameForItem(IndexPath p) const { return valid(p) ? frames_[p.section][p.row] : Rect{}; }

void CollectionView::reloadData() {
  // The data source and delegate are called during a reload and may ask for another. The nested
  // request is dropped, as it would rebuild the frames and cells while they are in use.
  if (reloading_) return;
  reloading_ = true;
  loaded_ = true;
  // Keeps the view alive if a callback lets go of its last owner. The pointer is null, and does no
  // harm, when no shared pointer owns the view.
  auto keep = weak_from_this().lock();
  for (auto& [path, cell] : visible_) {
    cell->removeFromSuperview();
    pool_.recycle(cell);
  }
  visible_.clear();
  if (selected_ && !valid(*selected_)) selected_.reset();
  measure();
  // The selection names a position, not a piece of data: row 4 stays selected if the new section
  // still has five items, and is dropped if it has four.
  if (selected_ && !valid(*selected_)) selected_.reset();
  tile();
  reloading_ = false;
}

void CollectionView::measure() {
  frames_.clear();
  if (!dataSource_) return;
  bool vertical = layout_.scrollDirection == Axis::Vertical;
  const EdgeInsets& inset = layout_.sectionInset;
  // `along` runs in the scroll direction, `across` along a line.
  double limit = vertical ? frame().width() - inset.horizontal() : frame().height() - inset.vertical();
  // Carries on from section to section, so each starts where the last one ended.
  double along = 0;
  std::size_t sections = dataSource_->numberOfSections(*this);
  for (std::size_t s = 0; s < sections; ++s) {
    along += vertical ? inset.top : inset.leading;
    std::vector<Rect> frames;
    double across = 0, lineThickness = 0;
    std::size_t count = dataSource_->numberOfItems(*this, s);
    for (std::size_t i = 0; i < count; ++i) {
      Size size = delegate_ ? delegate_->sizeForItem(*this, {s, i}).value_or(layout_.itemSize) : layout_.itemSize;
      double length = vertical ? size.width : size.height, thickness = vertical ? size.height : size.width;
      // With a limit of 170, items 50 long and gaps of 10, items start at 0, 60 and 120; the third
      // ends exactly at 170 and fits, and the fourth would end at 230 and wraps. The test for a
      // started line lets an item longer than the limit take a line without leaving an empty one
      // before it.
      if (across > 0 && across + length > limit) {
        along += lineThickness + layout_.minimumLineSpacing;
        across = 0;
        lineThickness = 0;
      }
      Point origin = vertical ? Point{inset.leading + across, along} : Point{along, inset.top + across};
      frames.push_back({origin, size});
      across += length + layout_.minimumInteritemSpacing;
      // The thickest item sets how far the next line moves on.
      lineThickness = std::max(lineThickness, thickness);
    }
    along += lineThickness + (vertical ? inset.bottom : inset.trailing);
    frames_.push_back(std::move(frames));
  }
  // The size across the scroll direction is the frame's own, whatever the items need.
  setContentSize(vertical ? Size{frame().width(), along} : Size{along, frame().height()});
}

void CollectionView::tile() {
  Rect visibleRect{contentOffset(), frame().size};
  // Cells that left the area are recycled first, so the data source can dequeue them for the items
  // that come in below.
  for (auto it = visible_.begin(); it != visible_.end();) {
    if (!valid(it->first) || !frameForItem(it->first).intersects(visibleRect)) {
      it->second->removeFromSuperview();
      pool_.recycle(it->second);
      it = visible_.erase(it);
    } else {
      ++it;
    }
  }
  for (std::size_t s = 0; s < frames_.size(); ++s)
    for (std::size_t i = 0; i < frames_[s].size(); ++i) {
      IndexPath p{s, i};
      Rect f = frames_[s][i];
      if (!f.intersects(visibleRect)) continue;
      if (!visible_.count(p) && dataSource_) {
        auto cell = dataSource_->cellForItem(*this, p);
        // A data source that returns null gets a blank cell, so the item still has an entry and is
        // not asked for again on the next pass.
        if (!cell) cell = std::make_shared<CollectionViewCell>();
        cell->setSelected(selected_ == p);
        visible_[p] = cell;
        addSubview(cell);
      }
      if (auto it = visible_.find(p); it != visible_.end()) {
        it->second->setFrame(f);
        it->second->layoutIfNeeded();
      }
    }
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(IndexPath p) const {
  auto it = visible_.find(p);
  return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
  std::vector<std::shared_ptr<CollectionViewCell>> out;
  for (auto& [p, c] : visible_) out.push_back(c);
  return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
  std::vector<IndexPath> out;
  for (auto& [p, c] : visible_) out.push_back(p);
  return out;
}

void CollectionView::scrollToItem(IndexPath p, bool animated) {
  if (!valid(p)) return;
  Rect f = frameForItem(p);
  Point max = maximumContentOffset();
  // Brings the item's leading edge to the start of the view, but not past the end of the content:
  // an item at 900 with a maximum offset of 700 scrolls to 700.
  Point offset = layout_.scrollDirection == Axis::Vertical ? Point{0, std::clamp(f.minY(), 0.0, max.y)}
                                                           : Point{std::clamp(f.minX(), 0.0, max.x), 0};
  setContentOffset(offset, animated);
}

void CollectionView::tapItem(IndexPath p) {
  if (!valid(p) || !isUserInteractionEnabled()) return;
  auto keep = weak_from_this().lock();
  // The old item is cleared and reported before the new one is set. Tapping the selected item
  // again skips this step but still reports a selection.
  if (selected_ && *selected_ != p) {
    IndexPath old = *selected_;
    deselectItem(old);
    if (delegate_) delegate_->didDeselectItem(*this, old);
  }
  selected_ = p;
  if (auto cell = cellForItem(p)) cell->setSelected(true);
  if (delegate_) delegate_->didSelectItem(*this, p);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
  return selected_ ? std::vector<IndexPath>{*selected_} : std::vector<IndexPath>{};
}

// Does nothing unless `p` is the selected item, and does not tell the delegate; tapItem does that
// itself.
void CollectionView::deselectItem(IndexPath p) {
  if (selected_ != p) return;
  if (auto cell = cellForItem(p)) cell->setSelected(false);
  selected_.reset();
}

void CollectionView::layoutSubviews() {
  if (!loaded_ && dataSource_)
    reloadData();
  else if (loaded_ && !reloading_)
    tile();
}

void CollectionView::didScroll() {
  if (loaded_ && !reloading_) tile();
}

void CollectionView::frameDidChange(Rect old) {
  // Line breaks depend on the size, so a plain move needs no new measuring.
  if (loaded_ && old.size != frame().size) reloadData();
}

}  // namespace platform::ui::uikit
