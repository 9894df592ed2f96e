/*
 * Lays out a grid from column descriptions, building items as their rows come into reach. Both
 * measuring and placing first turn the descriptions into widths, then treat item i as row i /
 * columns and column i % columns. Measuring builds the first row and estimates the rest; placing
 * builds the rows in reach, and asks for another pass if the total height no longer matches the
 * height it was given. Which items are built is recorded in the nodes, not in the view.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/views/LazyLayout.h"
#include "platform/ui/views/Stacks.h"

namespace platform::ui {

namespace {

// A vertical grid that builds only the rows in or near the visible area. Rows not built yet are estimated at
// the average height of the built ones; a built item keeps its node, and so its state, while the grid exists.
class GridView final : public Primitive {
public:
  GridView(std::vector<GridItem> columns, GridOptions options, std::vector<AnyView> children)
      : columns_(std::move(columns)), options_(options), children_(std::move(children)) {}
  std::string typeName() const override { return "LazyVGrid"; }
  // It builds the rows near the visible area.
  bool placesByPosition(const Node&) const override { return true; }
  std::vector<AnyView> children() const override { return children_; }
  void adjustEnvironment(EnvironmentEdit& edit) const override {
    EnvironmentValues& e = edit.edit();
    e.stackAxis = Axis::Vertical;
    e.insideLazyContainer = true;
    e.defersRows = true;
  }

  Size sizeThatFits(ProposedSize p, Node& node) const override {
    auto widths = columnWidths(p.width);
    auto items = node.layoutChildren();
    // Gives the average a real height to start from; with no built item every row would be
    // estimated at zero.
    realizeRow(items, widths.size(), 0);
    double width = std::accumulate(widths.begin(), widths.end(), 0.0) + columnGaps(widths);
    // A finite offer wider than the columns is taken whole, which leaves place() spare width to
    // align in; a narrower one does not shrink the answer.
    return {p.width && std::isfinite(*p.width) ? std::max(width, *p.width) : width,
            totalHeight(rowHeights(items, widths))};
  }

  void place(Rect bounds, Node& node) const override {
    auto widths = columnWidths(bounds.width());
    auto items = node.layoutChildren();
    // Has to come before the loop, since it builds the nodes placed there and returns the heights
    // that go with them.
    auto rows = realizeInView(bounds, node, items, widths);
    double used = std::accumulate(widths.begin(), widths.end(), 0.0) + columnGaps(widths);
    // The alignment is a fraction of the spare width: 300 wide with 260 used and a value of 0.5
    // starts 20 in.
    double x0 = bounds.minX() + (bounds.width() - used) * options_.alignment.value;
    double y = bounds.minY();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      double x = x0;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        std::size_t index = r * widths.size() + c;
        if (index >= items.size()) break;
        // An unbuilt item is passed over, but x and y still advance, so the built ones keep their
        // cells.
        if (!items[index]->isDeferred()) {
          Size s = items[index]->measure({widths[c], std::nullopt});
          const GridItem& column = columns_[std::min(c, columns_.size() - 1)];
          items[index]->place({{x + (widths[c] - s.width) * column.alignment.horizontal,
                                y + (rows[r] - s.height) * column.alignment.vertical},
                               s});
        }
        x += widths[c] + gapAfter(c);
      }
      y += rows[r] + rowSpacing();
    }
  }

private:
  double rowSpacing() const { return options_.spacing.value_or(kDefaultStackSpacing); }
  double gapAfter(std::size_t c) const {
    return columns_.empty() ? 0 : columns_[std::min(c, columns_.size() - 1)].spacing.value_or(kDefaultStackSpacing);
  }
  double columnGaps(const std::vector<double>& widths) const {
    double gaps = 0;
    for (std::size_t c = 0; c + 1 < widths.size(); ++c) gaps += gapAfter(c);
    return gaps;
  }
  double totalHeight(const std::vector<double>& rows) const {
    double height = std::accumulate(rows.begin(), rows.end(), 0.0);
    // Three rows of 40 with a spacing of 8 make 120 + 16 = 136. The empty case is split off
    // because size() - 1 would wrap around.
    return rows.empty() ? 0 : height + rowSpacing() * double(rows.size() - 1);
  }

  // Returns one width per real column. Fixed columns get theirs at once, the others are marked -1
  // and share what is left once the number of columns, and so of gaps, is known.
  std::vector<double> columnWidths(std::optional<double> offered) const {
    std::vector<double> widths;
    for (const auto& column : columns_) {
      if (column.kind != GridItem::Kind::Adaptive) {
        widths.push_back(column.kind == GridItem::Kind::Fixed ? column.minimum : -1);
        continue;
      }
      // An adaptive column becomes as many columns of at least its minimum as fit.
      double available = offered && std::isfinite(*offered) ? *offered : column.minimum;
      double gap = column.spacing.value_or(kDefaultStackSpacing);
      // One gap is added to the width because n columns need only n - 1 gaps: 320 wide with a
      // minimum of 100 and a gap of 10 gives 330 / 110 = 3 columns. At least one is kept when none
      // fits.
      int count = std::max(1, int(std::floor((available + gap) / (column.minimum + gap))));
      for (int i = 0; i < count; ++i) widths.push_back(-1);
    }
    double fixed = 0;
    int flexible = 0;
    for (double w : widths) w >= 0 ? fixed += w : ++flexible;
    double total = offered && std::isfinite(*offered) ? *offered : 0;
    // An offer of 320 with one fixed column of 100, two others and gaps of 10 leaves (320 - 100 -
    // 20) / 2 = 100 for each. Without a finite offer the share is 0 and the clamp below lifts it
    // to the minimum.
    double share = flexible ? std::max(0.0, (total - fixed - columnGaps(widths)) / flexible) : 0;
    std::size_t logical = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const GridItem& column = columns_[std::min(logical, columns_.size() - 1)];
      // The upper limit is raised to the minimum if it lies below, as std::clamp needs ordered
      // limits.
      if (widths[i] < 0) widths[i] = std::clamp(share, column.minimum, std::max(column.minimum, column.maximum));
      if (column.kind != GridItem::Kind::Adaptive) ++logical;
    }
    return widths;
  }

  // Builds the items of row `row` that are not built yet; returns whether there were any.
  static bool realizeRow(const std::vector<Node*>& items, std::size_t columns, std::size_t row) {
    bool builtAny = false;
    // With no columns the loop does not start, and the min() stops it at the last item of a row
    // that is only partly filled.
    for (std::size_t i = row * columns; columns && i < std::min(items.size(), (row + 1) * columns); ++i) {
      if (!items[i]->isDeferred()) continue;
      items[i]->realize();
      builtAny = true;
    }
    return builtAny;
  }

  // The height of each row: its tallest built item; rows with no built item take the average of the others.
  std::vector<double> rowHeights(const std::vector<Node*>& items, const std::vector<double>& widths) const {
    if (widths.empty()) return {};
    std::size_t columns = widths.size();
    // Rounds up, so 7 items in 3 columns make (7 + 2) / 3 = 3 rows.
    std::vector<double> rows((items.size() + columns - 1) / columns, 0);
    std::vector<bool> built(rows.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->isDeferred()) continue;
      std::size_t r = i / columns;
      built[r] = true;
      rows[r] = std::max(rows[r], items[i]->measure({widths[i % columns], std::nullopt}).height);
    }
    double sum = 0;
    int builtRows = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (built[r]) sum += rows[r], ++builtRows;
    // Built rows of 40 and 60 put the unbuilt ones at 50.
    double estimate = builtRows ? sum / builtRows : 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (!built[r]) rows[r] = estimate;
    return rows;
  }

  // Builds the rows that fall in or near the visible area; when that changes the grid's height, the enclosing
  // layout runs again with the real heights.
  std::vector<double> realizeInView(Rect bounds, Node& node, const std::vector<Node*>& items,
                                    const std::vector<double>& widths) const {
    lazy::Span span = lazy::buildSpan(node, Axis::Vertical);
    realizeRow(items, widths.size(), 0);
    auto rows = rowHeights(items, widths);
    // A real height that replaces an estimate moves the rows below and may bring others into
    // reach, so the walk is repeated; the round limit bounds the work of one pass.
    for (int round = 0; round < lazy::kRealizeRounds; ++round) {
      bool builtAny = false;
      double y = bounds.minY();
      for (std::size_t r = 0; r < rows.size() && y <= span.end; ++r) {
        // The |= evaluates its right side each time, so a row in reach is built even after an
        // earlier one set the flag.
        if (span.reaches(y, rows[r])) builtAny |= realizeRow(items, widths.size(), r);
        y += rows[r] + rowSpacing();
      }
      if (!builtAny) break;
      rows = rowHeights(items, widths);
    }
    lazy::relayoutIfLengthChanged(node, bounds.height(), totalHeight(rows));
    return rows;
  }

  std::vector<GridItem> columns_;
  GridOptions options_;
  std::vector<AnyView> children_;
};

}  // namespace

AnyView LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<AnyView> children) {
  return AnyView(std::make_shared<GridView>(std::move(columns), options, std::move(children)));
}

}  // namespace platform::ui
