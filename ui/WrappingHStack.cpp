/*
 * Lays items out in rows, breaking where the next item no longer fits. A geometry reader supplies
 * the width, from which InternalWrappingHStack finds the first item of each line and builds a row
 * from each start to the next. A geometry reader does not size itself to its content, so the rows
 * report their height through a preference, and that height, kept in state, frames the reader.
 * Widths sit in the shared ContentManager, so a change of width repeats the line breaking but not
 * the measuring.
 */
#include "ui/WrappingHStack.h"

#include <cfloat>
#include <cmath>
#include <string>
#include "platform/ui/Color.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/GeometryReader.h"
#include "platform/ui/views/Preferences.h"

namespace yumbora {

using namespace platform::ui;

namespace {

struct HeightPreferenceKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  // The later report replaces the earlier one; heights are not added up.
  static void reduce(Value& value, const Value& next) { value = next; }
};

bool isLeading(StackAlignment a) { return a.value == 0; }
bool isCenter(StackAlignment a) { return a.value == 0.5; }
bool isTrailing(StackAlignment a) { return a.value == 1; }

}  // namespace

const std::vector<double>& ContentManager::widths() {
  // Filled once and never reset, so the returned reference stays valid as long as the manager
  // lives.
  if (!widths_) widths_ = getWidths_();
  return *widths_;
}

double measuredWidth(const ViewType& item) {
  // A break carries no view to measure. Line breaking tests the kind first, so this infinity never
  // enters its sums.
  if (item.kind == ViewType::Kind::NewLine) return kInfinity;
  ViewTree tree(Size{DBL_MAX, DBL_MAX}, EdgeInsets{});
  tree.setRoot(item.view);
  return tree.root()->measure(ProposedSize{DBL_MAX, DBL_MAX}).width;
}

std::vector<std::size_t> WrappingHStack::firstItemOfEachLine(const std::vector<ViewType>& items,
                                                             const std::vector<double>& widths, double width,
                                                             double spacing) {
  std::vector<std::size_t> starts;
  // Starting as if a line were already full makes the first item with a width open one.
  double x = width;
  for (std::size_t i = 0; i < items.size() && i < widths.size(); ++i) {
    if (items[i].kind == ViewType::Kind::NewLine) {
      starts.push_back(i);
      // The line counts as full again, so whatever has a width next starts a new one.
      x = width;
      continue;
    }
    const double w = widths[i];
    if (!(w > 0)) continue;
    // With width 100, spacing 10 and three items of 40, the first opens a line (x = 40), the
    // second fits at 90 and leaves x = 90, and the third would need 140, so the starts are 0 and
    // 2.
    if (x + w + spacing > width) {
      starts.push_back(i);
      x = w;
    } else {
      x += w + spacing;
    }
  }
  return starts;
}

double WrappingHStack::heightAfterReport(double current, double reported) {
  // The tolerance keeps small differences from setting off another round of layout and report: at
  // 20, a report of 20.6 keeps 20, while 22 is taken.
  return std::abs(current - reported) > 1 ? reported : current;
}

AnyView WrappingHStack::body() const {
  auto rows = [alignment = alignment, spacing = spacing, lineSpacing = lineSpacing,
               manager = contentManager](const GeometryProxy& proxy) {
    // The rows take the height they need, whatever the container's current height.
    AnyView inner = AnyView(InternalWrappingHStack(proxy.size.width, alignment, spacing, lineSpacing, manager))
                        .fixedSize(false, true);
    // A background is offered the size of what it lies behind, so this reader sees the rows' own
    // height; the clear colour only carries the preference.
    return inner.background(GeometryReader([](const GeometryProxy& own) {
      return preference<HeightPreferenceKey>(Color(colors::clear), own.size.height);
    }));
  };
  return onPreferenceChange<HeightPreferenceKey>(AnyView(GeometryReader(rows)).frame(std::nullopt, height.get()),
                                                 [height = height](const double& reported) {
                                                   const double kept = heightAfterReport(height.get(), reported);
                                                   if (kept != height.get()) height = kept;
                                                 });
}

// Members initialise in declaration order, so the line starts are computed from the contentManager
// parameter before it is moved into its member. Declaring that member earlier would leave a null
// pointer to read.
InternalWrappingHStack::InternalWrappingHStack(double width, StackAlignment alignment, WrappingHStack::Spacing spacing,
                                               double lineSpacing, std::shared_ptr<ContentManager> contentManager)
    : width(width),
      alignment(alignment),
      spacing(spacing),
      lineSpacing(lineSpacing),
      firstItemOfEachLine(
          WrappingHStack::firstItemOfEachLine(contentManager->items, contentManager->widths(), width, spacing.value)),
      contentManager(std::move(contentManager)) {}

AnyView InternalWrappingHStack::row(std::size_t line) const {
  using Kind = WrappingHStack::Spacing::Kind;
  const auto& items = contentManager->items;
  const auto& widths = contentManager->widths();
  const std::size_t first = firstItemOfEachLine[line];
  // A line ends just before the next one starts, and the last takes all remaining items: starts 0
  // and 2 among 3 items give 0 to 1 and 2 to 2. Items without a width thus stay with the line
  // before them.
  const std::size_t last = line + 1 < firstItemOfEachLine.size() ? firstItemOfEachLine[line + 1] - 1 : items.size() - 1;
  // Spread rows fill the width through their own gaps. A Dynamic row of one item has no gap to
  // stretch, so it is aligned by outer spacers instead.
  const bool spread = spacing.kind == Kind::DynamicIncludingBorders || (spacing.kind == Kind::Dynamic && last > first);

  std::vector<AnyView> content;
  // A spacer in front pushes the row to the trailing side, one behind to the leading side, and
  // both together centre it.
  if (!spread && (isCenter(alignment) || isTrailing(alignment))) content.push_back(Spacer(0));
  for (std::size_t i = first; i <= last; ++i) {
    const std::string index = std::to_string(i);
    const bool shown = items[i].kind == ViewType::Kind::Any && widths[i] > 0;
    if (spacing.kind == Kind::DynamicIncludingBorders && i == first)
      content.push_back(Spacer(spacing.value).id("border-" + index));
    if (shown) content.push_back(items[i].view.id(index));
    if (i != last) {
      const bool skipsGap = items[i].kind == ViewType::Kind::Any && !(widths[i] > 0);
      if (!skipsGap) {
        content.push_back(
            (spacing.kind == Kind::Constant ? Spacer(0).frame(spacing.value, std::nullopt) : Spacer(spacing.value))
                .id("gap-" + index));
      }
    } else if (spacing.kind == Kind::DynamicIncludingBorders) {
      content.push_back(Spacer(spacing.value).id("border-end"));
    }
  }
  if (!spread && (isCenter(alignment) || isLeading(alignment))) content.push_back(Spacer(0));
  // The stack adds no spacing because the gaps are items themselves; the unlimited width gives the
  // flexible spacers room to grow.
  return HStack({.alignment = Center, .spacing = 0}, std::move(content)).frame({.maxWidth = kInfinity});
}

AnyView InternalWrappingHStack::body() const {
  std::vector<AnyView> rows;
  for (std::size_t line = 0; line < firstItemOfEachLine.size(); ++line)
    rows.push_back(row(line).id(static_cast<long long>(line)));
  return VStack({.alignment = alignment, .spacing = lineSpacing}, std::move(rows));
}

}  // namespace yumbora
