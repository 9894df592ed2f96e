/*
 * Runs table and collection views against small data sources and checks which cells they create,
 * reuse, size and select. A view asks its source for counts and cells; the source dequeues a cell
 * by identifier from that same view, fills it and hands it back, so the classes it casts to must
 * be registered before cells are asked for. The UIKitBasketTable tests share a five-section source
 * and a 300 high table, while the others set up their own. The last test covers Outlet, through
 * which cells reach their subviews.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/uikit/CollectionView.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/LayoutConstraint.h"
#include "platform/ui/uikit/Outlet.h"
#include "platform/ui/uikit/ScrollView.h"
#include "platform/ui/uikit/TableView.h"

namespace platform::ui::uikit {
namespace uikit_table_test {

// Cells shaped like the basket screen's: a line cell with a scroll view, a static header cell.
struct LineCell : TableViewCell {
  std::string className() const override { return "LineCell"; }
  // An outlet does not keep its view alive, as the last test shows. The label and the scroll view
  // live on because the cell's view tree holds them, so both must be added as subviews before the
  // constructor ends.
  Outlet<Label> name;
  Outlet<ScrollView> scroller;
  int reuses = 0;
  LineCell() {
    auto label = make<Label>(Rect{{10, 0}, {200, 44}});
    auto scroll = make<ScrollView>(Rect{{0, 0}, {320, 44}});
    contentView().addSubview(scroll);
    scroll->addSubview(label);
    name = label;
    scroller = scroll;
  }
  void prepareForReuse() override {
    ++reuses;
    // Goes back to the start, or the next row to use this cell would open scrolled to where the
    // former row was left.
    scroller->setContentOffset({0, 0});
  }
};
struct HeaderCell : TableViewCell {
  std::string className() const override { return "HeaderCell"; }
};

struct BasketSource : TableViewDataSource, TableViewDelegate {
  std::vector<std::size_t> rows{3, 2, 1, 4, 1};
  const char* identifiers[5] = {"CartCellView", "OfferCartCellView", "CartHeaderView", "SuggestionCellView",
                                "CartOfferView"};
  std::vector<IndexPath> selections;
  std::size_t numberOfSections(TableView&) override { return 5; }
  std::size_t numberOfRows(TableView&, std::size_t s) override { return rows[s]; }
  std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
    auto cell = table.dequeueReusableCell(identifiers[p.section], p);
    // Sections 2 and 4 carry the identifiers registered for HeaderCell, so this condition, the
    // identifiers array and SetUp have to change together.
    if (p.section == 2 || p.section == 4) {
      // A plain cell stands in when the class is not the expected one, so the table never gets
      // null from here.
      if (!std::dynamic_pointer_cast<HeaderCell>(cell)) return std::make_shared<TableViewCell>();
      return cell;
    }
    auto line = std::dynamic_pointer_cast<LineCell>(cell);
    if (!line) return std::make_shared<TableViewCell>();
    line->name->setText(std::to_string(p.section) + "." + std::to_string(p.row));
    return line;
  }
  void didSelectRow(TableView&, IndexPath p) override { selections.push_back(p); }
};

struct UIKitBasketTable : ::testing::Test {
  std::shared_ptr<TableView> table = make<TableView>(Rect{{0, 0}, {390, 300}});
  BasketSource source;
  void SetUp() override {
    table->registerCell<LineCell>("CartCellView");
    table->registerCell<LineCell>("OfferCartCellView");
    table->registerCell<LineCell>("SuggestionCellView");
    table->registerCell<HeaderCell>("CartHeaderView");
    table->registerCell<HeaderCell>("CartOfferView");
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->setRowHeight(50);
    table->reloadData();
  }
};

TEST_F(UIKitBasketTable, DequeuesTheClassRegisteredForEachReuseIdentifier) {
  // Eleven rows of 50 need 550, so a height of 600 brings all of them into view and each
  // identifier turns up in the map.
  table->setFrame({{0, 0}, {390, 600}});
  std::map<std::string, std::string> classes;
  for (auto& cell : table->visibleCells()) classes[cell->reuseIdentifier()] = cell->className();
  EXPECT_EQ(classes, (std::map<std::string, std::string>{{"CartCellView", "LineCell"},
                                                         {"OfferCartCellView", "LineCell"},
                                                         {"CartHeaderView", "HeaderCell"},
                                                         {"SuggestionCellView", "LineCell"},
                                                         {"CartOfferView", "HeaderCell"}}));
  EXPECT_EQ(table->contentSize().height, 11 * 50);
}

TEST_F(UIKitBasketTable, OnlyVisibleRowsHaveCellsAndScrollingToARowShowsIt) {
  EXPECT_NE(table->cellForRow({0, 0}), nullptr);
  // Row 3.3 is the tenth row (3 + 2 + 1 + 3 come before it) and spans 450 to 500, outside the
  // visible 0 to 300.
  EXPECT_EQ(table->cellForRow({3, 3}), nullptr);
  EXPECT_EQ(table->visibleCells().size(), 6u);
  table->scrollToRow({3, 3}, ScrollPosition::Bottom, false);
  // The row's lower edge at 500 meets the bottom of the 300 high view. That leaves 200 to 500
  // visible, so the first row has no cell any more.
  EXPECT_EQ(table->contentOffset().y, 500 - 300);
  auto cell = std::dynamic_pointer_cast<LineCell>(table->cellForRow({3, 3}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->name->text(), "3.3");
  EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
  // The last row of all, scrolled to the top, stops at the end of the content.
  table->scrollToRow({4, 0}, ScrollPosition::Top, false);
  // Row 4.0 begins at 500, but the offset cannot pass 550 - 300 = 250.
  EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST_F(UIKitBasketTable, ReloadRefillsCellsFromThePoolAfterPreparingThemForReuse) {
  auto first = std::dynamic_pointer_cast<LineCell>(table->cellForRow({0, 1}));
  ASSERT_NE(first, nullptr);
  // Leaves a mark for prepareForReuse to clear; a cell refilled from the pool without it would
  // still show 60 below.
  first->scroller->setContentOffset({60, 0});
  source.rows[0] = 1;
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(0), 1u);
  int reuses = 0;
  for (auto& cell : table->visibleCells())
    if (auto line = std::dynamic_pointer_cast<LineCell>(cell)) {
      reuses += line->reuses;
      EXPECT_EQ(line->scroller->contentOffset(), (Point{0, 0}));
    }
  EXPECT_GT(reuses, 0);
  // With two rows gone from section 0, row 1.0 moves from fourth place to second, and its cell
  // must show its own text, not that of the row it served before.
  EXPECT_EQ(std::dynamic_pointer_cast<LineCell>(table->cellForRow({1, 0}))->name->text(), "1.0");
}

TEST_F(UIKitBasketTable, ATappedRowIsSelectedAndReportedOnce) {
  table->tapRow({3, 0});
  // There is no section 9, so this tap neither selects nor reports.
  table->tapRow({9, 0});
  EXPECT_EQ(source.selections, (std::vector<IndexPath>{{3, 0}}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{3, 0}));
  table->deselectRow({3, 0}, false);
  EXPECT_FALSE(table->indexPathForSelectedRow());
  table->setAllowsSelection(false);
  table->tapRow({0, 0});
  EXPECT_EQ(source.selections.size(), 1u);
}

TEST(UIKitTable, AnUnregisteredIdentifierGivesAPlainCellThatFailsTheClassCheck) {
  auto table = make<TableView>(Rect{{0, 0}, {390, 300}});
  auto cell = table->dequeueReusableCell("Missing", {0, 0});
  ASSERT_NE(cell, nullptr);
  // A non-null cell says nothing about its class, which is why BasketSource checks the result of
  // its cast before filling a cell.
  EXPECT_EQ(std::dynamic_pointer_cast<LineCell>(cell), nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "Missing");
}

// A board cell: an inner view whose height constraint decides the row's height.
struct BoardCell : TableViewCell {
  std::shared_ptr<LayoutConstraint> height;
  BoardCell() {
    auto inner = make<View>();
    contentView().addSubview(inner);
    height = LayoutConstraint::fixed(*inner, LayoutAttribute::Height, 0);
    inner->addConstraint(height);
    // Pinning the inner view 4 from the top and 4 from the bottom makes the row need the height
    // constant plus 8.
    contentView().addConstraint(
        LayoutConstraint::relating(*inner, LayoutAttribute::Top, contentView(), LayoutAttribute::Top, 4));
    contentView().addConstraint(
        LayoutConstraint::relating(*inner, LayoutAttribute::Bottom, contentView(), LayoutAttribute::Bottom, -4));
  }
};

TEST(UIKitTable, SelfSizingRowsTakeTheHeightTheirConstraintsNeed) {
  struct Source : TableViewDataSource {
    std::vector<double> heights{100, 0, 37};
    std::size_t numberOfRows(TableView&, std::size_t) override { return heights.size(); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
      auto cell = std::dynamic_pointer_cast<BoardCell>(t.dequeueReusableCell("Board", p));
      // Set on each request, since a dequeued cell may still hold the height of the row it showed
      // before.
      cell->height->setConstant(heights[p.row]);
      return cell;
    }
  } source;
  auto table = make<TableView>(Rect{{0, 0}, {390, 844}});
  table->registerCell<BoardCell>("Board");
  table->setRowHeight(TableView::automaticDimension);
  table->setDataSource(&source);
  table->reloadData();
  EXPECT_EQ(table->rectForRow({0, 0}).height(), 108);
  EXPECT_EQ(table->rectForRow({0, 1}).height(), 8);
  // The first two rows take 100 + 8 and 0 + 8, so the third starts at 116; its 37 + 8 = 45 ends
  // the content at 161.
  EXPECT_EQ(table->rectForRow({0, 2}), (Rect{{0, 116}, {390, 45}}));
  EXPECT_EQ(table->contentSize().height, 161);
}

TEST(UIKitTable, SectionHeadersFootersAndTheTableFooterTakeTheirPlaces) {
  struct Source : TableViewDataSource, TableViewDelegate {
    std::size_t numberOfSections(TableView&) override { return 2; }
    std::size_t numberOfRows(TableView&, std::size_t) override { return 2; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath p) override {
      return t.dequeueReusableCell("Row", p);
    }
    std::shared_ptr<View> viewForHeader(TableView&, std::size_t s) override {
      auto v = make<View>(Rect{{0, 0}, {0, 20}});
      v->setTag(int(100 + s));
      return v;
    }
    std::optional<double> heightForFooter(TableView&, std::size_t) override { return 5; }
  } source;
  auto table = make<TableView>(Rect{{0, 0}, {390, 844}});
  table->setRowHeight(30);
  auto footer = make<View>(Rect{{0, 0}, {0, 159}});
  table->setTableFooterView(footer);
  table->setDataSource(&source);
  table->setDelegate(&source);
  // No reloadData comes first: the layout pass alone has to load the rows and place the headers
  // and the footer.
  table->layoutIfNeeded();
  EXPECT_EQ(table->rectForRow({1, 0}).minY(), 20 + 60 + 5 + 20);
  ASSERT_NE(table->viewWithTag(101), nullptr);
  EXPECT_EQ(table->viewWithTag(101)->frame().minY(), 85);
  // A section takes 20 + 2 * 30 + 5 = 85, so two end at 170. The footer keeps its height of 159
  // and is widened from 0 to the table's 390.
  EXPECT_EQ(footer->frame(), (Rect{{0, 170}, {390, 159}}));
}

TEST(UIKitCollection, FlowLayoutWrapsItemsAndReportsVisibleCellsAndSelection) {
  struct Chip : CollectionViewCell {
    std::string className() const override { return "Chip"; }
  };
  struct Source : CollectionViewDataSource, CollectionViewDelegate {
    std::vector<IndexPath> chosen;
    std::size_t numberOfItems(CollectionView&, std::size_t) override { return 5; }
    std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& c, IndexPath p) override {
      return c.dequeueReusableCell("TipCellView", p);
    }
    std::optional<Size> sizeForItem(CollectionView&, IndexPath p) override {
      return p.item() == 4 ? Size{150, 40} : Size{80, 40};
    }
    void didSelectItem(CollectionView&, IndexPath p) override { chosen.push_back(p); }
  } source;
  FlowLayout layout;
  layout.sectionInset = {0, 10, 0, 10};
  auto collection = make<CollectionView>(Rect{{0, 0}, {370, 100}}, layout);
  collection->registerCell<Chip>("TipCellView");
  collection->setDataSource(&source);
  collection->setDelegate(&source);
  collection->reloadData();
  // Four chips of 80 with 10 between fill 350 of 350; the wide one wraps.
  EXPECT_EQ(collection->frameForItem({0, 3}), (Rect{{280, 0}, {80, 40}}));
  // The second line starts at 40 + 10, back at the left inset. Both lines come to 90, within the
  // 100 high view, so all five cells are visible.
  EXPECT_EQ(collection->frameForItem({0, 4}), (Rect{{10, 50}, {150, 40}}));
  EXPECT_EQ(collection->contentSize().height, 90);
  EXPECT_EQ(collection->visibleCells().size(), 5u);
  EXPECT_EQ(collection->cellForItem({0, 2})->className(), "Chip");
  collection->tapItem({0, 1});
  collection->tapItem({0, 2});
  EXPECT_EQ(source.chosen, (std::vector<IndexPath>{{0, 1}, {0, 2}}));
  // A new tap replaces the selection, while the delegate hears of both.
  EXPECT_EQ(collection->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(collection->cellForItem({0, 2})->isSelected());
  EXPECT_FALSE(collection->cellForItem({0, 1})->isSelected());
}

TEST(UIKitOutlet, AnUnconnectedOutletThrowsInsteadOfCrashing) {
  Outlet<Label> outlet;
  EXPECT_FALSE(outlet);
  EXPECT_THROW(outlet->setText("x"), std::logic_error);
  {
    auto label = make<Label>();
    outlet = label;
    EXPECT_TRUE(outlet);
  }
  // The label's last owner went with the inner block; the outlet then reads as null instead of
  // dangling.
  EXPECT_EQ(outlet.get(), nullptr);
}

}  // namespace uikit_table_test
}  // namespace platform::ui::uikit
