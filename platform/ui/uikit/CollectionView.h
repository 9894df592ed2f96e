/*
 * Declares an item view that pulls its content in: the data source gives counts and cells, and the
 * delegate may give sizes and hears of selections. The view stores both as plain pointers and does
 * not own them, so they must outlive their use here or be set to null. Cells come from factories
 * registered by identifier, which a data source reaches through dequeueReusableCell while it
 * answers cellForItem.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/CollectionViewCell.h"
#include "platform/ui/uikit/IndexPath.h"
#include "platform/ui/uikit/ReusePool.h"
#include "platform/ui/uikit/ScrollView.h"

namespace platform::ui::uikit {

class CollectionView;

class CollectionViewDataSource {
public:
  virtual ~CollectionViewDataSource() = default;
  virtual std::size_t numberOfSections(CollectionView&) { return 1; }
  virtual std::size_t numberOfItems(CollectionView&, std::size_t section) = 0;
  // Asked when an item comes into view without a cell, not for the whole content at once. The view
  // sets the frame and the selected flag afterwards.
  virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, IndexPath indexPath) = 0;
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
  // Nothing: the layout's item size.
  virtual std::optional<Size> sizeForItem(CollectionView&, IndexPath) { return std::nullopt; }
  virtual void didSelectItem(CollectionView&, IndexPath) {}
  // Comes before didSelectItem when a tap moves the selection from one item to another.
  virtual void didDeselectItem(CollectionView&, IndexPath) {}
};

// A flow layout: items placed along lines across the scroll direction, wrapping when a line is full.
struct FlowLayout {
  Axis scrollDirection = Axis::Vertical;
  Size itemSize{50, 50};
  // Both gaps are used exactly as given; space left over at the end of a line is not shared out.
  double minimumLineSpacing = 10;
  double minimumInteritemSpacing = 10;
  // Applied around each section, so two neighbouring vertical sections are parted by the bottom
  // inset plus the top one.
  EdgeInsets sectionInset{};
};

// Items in sections laid out by a flow layout. Only visible items have cells; the rest wait for reuse.
class CollectionView : public ScrollView {
public:
  explicit CollectionView(Rect frame = {}, FlowLayout layout = {});
  std::string className() const override { return "UICollectionView"; }

  // Changes to sizes, gaps or insets made through this reference show after the next reloadData,
  // since scrolling reuses the measured frames.
  FlowLayout& layout() { return layout_; }
  CollectionViewDataSource* dataSource() const { return dataSource_; }
  // Does not load by itself. The first layout does that; once loaded, a new source needs a
  // reloadData call.
  void setDataSource(CollectionViewDataSource* s) { dataSource_ = s; }
  CollectionViewDelegate* delegate() const { return delegate_; }
  void setDelegate(CollectionViewDelegate* d);

  void registerCell(const std::string& identifier, std::function<std::shared_ptr<CollectionViewCell>()> factory);
  template <class Cell>
  void registerCell(const std::string& identifier) {
    registerCell(identifier, [] { return std::make_shared<Cell>(); });
  }
  std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, IndexPath indexPath);

  void reloadData();
  // Answers from the last measuring, not from the data source, so it is zero before the first
  // load.
  std::size_t numberOfSections() const { return frames_.size(); }
  std::size_t numberOfItems(std::size_t section) const;
  Rect frameForItem(IndexPath p) const;
  std::shared_ptr<CollectionViewCell> cellForItem(IndexPath p) const;
  std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleItems() const;
  void scrollToItem(IndexPath p, bool animated);

  void tapItem(IndexPath p);
  std::vector<IndexPath> indexPathsForSelectedItems() const;
  void deselectItem(IndexPath p);

  void layoutSubviews() override;

protected:
  void didScroll() override;
  void frameDidChange(Rect old) override;

private:
  // The section is tested first because it indexes the outer vector.
  bool valid(IndexPath p) const { return p.section < frames_.size() && p.row < frames_[p.section].size(); }
  void measure();
  void tile();

  FlowLayout layout_;
  CollectionViewDataSource* dataSource_ = nullptr;
  CollectionViewDelegate* delegate_ = nullptr;
  ReusePool<CollectionViewCell> pool_;
  // Item frames by section and then row, in content coordinates.
  std::vector<std::vector<Rect>> frames_;
  std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
  std::optional<IndexPath> selected_;
  // Set by the first reload and not cleared again; until then scrolling and resizing leave the
  // content alone.
  bool loaded_ = false;
  bool reloading_ = false;
};

}  // namespace platform::ui::uikit
