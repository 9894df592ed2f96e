/*
 * Shows one of several tab contents, chosen by matching the tabs' tags with the bound selection,
 * with either a bottom bar of buttons or swipes and dots. children() makes a page for each tab,
 * selected or not, followed by the bar or the dots, and place() tells them apart by that order.
 * Bar taps and swipes write a tag to the binding; the pages' selected flags are read from it when
 * children() runs.
 */
#include "platform/ui/controls/TabView.h"

#include <algorithm>

#include "platform/ui/core/Node.h"
#include "platform/ui/core/Primitive.h"
#include "platform/ui/views/Controls.h"
#include "platform/ui/views/Gesture.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Shapes.h"
#include "platform/ui/views/Stacks.h"
#include "platform/ui/views/Text.h"

namespace platform::ui {

namespace {

constexpr double kTabBarHeight = 49;
constexpr double kDotSize = 7;
constexpr double kDotsBottomGap = 12;
constexpr double kPageSwipeDistance = 50;

// A tab's content: drawn and touched only while selected, kept in the tree otherwise.
class TabPage final : public Primitive {
public:
  TabPage(AnyView content, bool selected) : content_(std::move(content)), selected_(selected) {}
  std::string typeName() const override { return "TabPage"; }
  std::vector<AnyView> children() const override { return {content_}; }
  // Fills what is offered and falls back to the content's own length on an axis left open.
  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = node.child(0).measure(p);
    return {p.width.value_or(s.width), p.height.value_or(s.height)};
  }
  void place(Rect bounds, Node& node) const override {
    node.child(0).measure(ProposedSize::of(bounds.size));
    node.child(0).place(bounds);
  }
  void draw(Node& node, DisplayList& list) const override {
    if (selected_) Primitive::draw(node, list);
  }
  bool allowsHitTesting() const override { return selected_; }
  std::string describe(const Node&) const override { return selected_ ? "selected" : "hidden"; }

private:
  AnyView content_;
  bool selected_;
};

class TabViewPrimitive final : public Primitive {
public:
  TabViewPrimitive(Binding<int> selection, std::vector<Tab> tabs, TabViewOptions options)
      : selection_(std::move(selection)), tabs_(std::move(tabs)), options_(options) {}
  std::string typeName() const override { return "TabView"; }

  // The tabs come first and at most one extra child follows; place() relies on both.
  std::vector<AnyView> children() const override {
    int selected = selection_.get();
    std::vector<AnyView> views;
    for (const auto& tab : tabs_) {
      AnyView content = tab.content;
      if (isPaged()) content = pageable(content);
      // The id ties a page to its tag and not to its position in the list. Two tabs with one tag
      // would share an id and both count as selected.
      views.push_back(
          AnyView(std::make_shared<TabPage>(content, tab.tag == selected)).id("tab-" + std::to_string(tab.tag)));
    }
    if (hasBar()) views.push_back(bar(selected));
    if (hasDots()) views.push_back(dots(selected));
    return views;
  }

  Size sizeThatFits(ProposedSize p, Node& node) const override {
    Size s = Primitive::sizeThatFits(p, node);
    return {p.width.value_or(s.width), p.height.value_or(s.height)};
  }
  void place(Rect bounds, Node& node) const override {
    auto& children = node.children();
    double barHeight = hasBar() ? kTabBarHeight : 0;
    // In a height of 600 the pages get 551 and the bar the 49 below them; a height under 49 leaves
    // the pages 0, not a negative length.
    Rect content{bounds.origin, {bounds.width(), std::max(0.0, bounds.height() - barHeight)}};
    for (std::size_t i = 0; i < children.size(); ++i) {
      Node& child = *children[i];
      Rect frame = content;
      // Past the tabs comes the bar or the dots. They exclude each other, as the dots need the
      // page style and the bar its absence.
      if (i >= tabs_.size()) {
        if (hasBar() && i == tabs_.size()) {
          frame = {{bounds.minX(), content.maxY()}, {bounds.width(), barHeight}};
        } else {
          // The dots are measured without a proposal to get their natural size: three take 3 * 7 +
          // 2 * 8 = 37. They are centred over the page, 12 above its bottom.
          Size s = child.measure(ProposedSize{});
          frame = {{bounds.minX() + (bounds.width() - s.width) / 2, content.maxY() - kDotsBottomGap - s.height}, s};
        }
      }
      child.measure(ProposedSize::of(frame.size));
      child.place(frame);
    }
  }

private:
  bool isPaged() const { return options_.style == TabViewStyle::Page; }
  bool hasBar() const { return !isPaged() && !options_.barHidden; }
  bool hasDots() const { return isPaged() && options_.showsIndexDots; }

  // Stretches the page to the whole area and gives it a rectangular touch shape, so a swipe also
  // counts where the content is empty.
  AnyView pageable(const AnyView& content) const {
    auto selection = selection_;
    std::vector<int> tags;
    for (const auto& t : tabs_) tags.push_back(t.tag);
    return content.frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
        .contentShape(Rectangle())
        .gesture(DragGesture().along(Axis::Horizontal).onEnded([selection, tags](const DragValue& v) {
          // Neighbours go by list order, not by tag value: with tags 5, 2, 9 and 2 selected, a
          // left swipe of 50 or more goes to 9 and a right one to 5. The ends don't wrap, and a
          // selection that matches no tab ignores swipes.
          auto at = std::find(tags.begin(), tags.end(), selection.get());
          if (at == tags.end()) return;
          if (v.translation.x <= -kPageSwipeDistance && at + 1 != tags.end()) selection.set(*(at + 1));
          if (v.translation.x >= kPageSwipeDistance && at != tags.begin()) selection.set(*(at - 1));
        }));
  }

  AnyView bar(int selected) const {
    std::vector<AnyView> items;
    for (const auto& tab : tabs_) {
      Color color = tab.tag == selected ? colors::accent : colors::gray;
      std::vector<AnyView> label;
      if (!tab.systemImage.empty()) label.push_back(Image::systemName(tab.systemImage));
      label.push_back(Text(tab.title).font(Font::system(10)));
      items.push_back(Button(VStack({.spacing = 2}, std::move(label)).foregroundColor(color),
                             [selection = selection_, tag = tab.tag] { selection.set(tag); })
                          .frame(FrameOptions{.maxWidth = kInfinity, .maxHeight = kInfinity})
                          .accessibilityIdentifier("tab." + tab.title));
    }
    return HStack({.spacing = 0}, std::move(items)).background(colors::white);
  }

  AnyView dots(int selected) const {
    std::vector<AnyView> items;
    for (const auto& tab : tabs_)
      items.push_back(Circle()
                          .fill(tab.tag == selected ? colors::white : Color::rgb(1, 1, 1, 0.35))
                          .frame(kDotSize, kDotSize)
                          .accessibilityIdentifier(tab.tag == selected ? "page.dot.current" : "page.dot"));
    return HStack({.spacing = 8}, std::move(items));
  }

  Binding<int> selection_;
  std::vector<Tab> tabs_;
  TabViewOptions options_;
};

}  // namespace

AnyView TabView(Binding<int> selection, std::vector<Tab> tabs, TabViewOptions options) {
  return AnyView(std::make_shared<TabViewPrimitive>(std::move(selection), std::move(tabs), options));
}

}  // namespace platform::ui
