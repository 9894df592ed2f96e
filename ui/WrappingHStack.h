#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"
#include "platform/ui/views/Stacks.h"

namespace yumbora {

// Among the items of a WrappingHStack, forces a line break. Only the item's own type counts: a NewLine inside a
// group or with a modifier is an ordinary item.
struct NewLine : platform::ui::View<NewLine> {
  platform::ui::AnyView body() const { return platform::ui::Spacer(platform::ui::kInfinity); }
};

// One item of a flow layout: a view, or a forced line break.
struct ViewType {
  enum class Kind { Any, NewLine };
  Kind kind = Kind::Any;
  platform::ui::AnyView view{};

  template <class V>
  static ViewType of(const V& view) {
    if constexpr (std::is_same_v<V, NewLine>)
      return {Kind::NewLine, {}};
    else
      return {Kind::Any, platform::ui::AnyView(view)};
  }
};

// The items of one flow layout and their widths, measured once, on the first read.
class ContentManager {
public:
  ContentManager(std::vector<ViewType> items, std::function<std::vector<double>()> getWidths)
      : items(std::move(items)), getWidths_(std::move(getWidths)) {}

  const std::vector<ViewType> items;
  const std::vector<double>& widths();

private:
  std::function<std::vector<double>()> getWidths_;
  std::optional<std::vector<double>> widths_;
};

// A view's width as it would size itself with all the room in the world; infinite for a NewLine.
double measuredWidth(const ViewType& item);

// Places items side by side and starts a new line whenever the next would not fit the offered width. Its own
// height follows the rows it reports, ignoring changes of 1 point or less.
struct WrappingHStack : platform::ui::View<WrappingHStack> {
  struct Spacing {
    enum class Kind { Constant, Dynamic, DynamicIncludingBorders };
    Kind kind = Kind::Constant;
    double value = 0;  // the exact gap, or the least one

    static Spacing constant(double gap) { return {Kind::Constant, gap}; }
    static Spacing dynamic(double minSpacing) { return {Kind::Dynamic, minSpacing}; }
    static Spacing dynamicIncludingBorders(double minSpacing) { return {Kind::DynamicIncludingBorders, minSpacing}; }
  };

  platform::ui::StackAlignment alignment;
  Spacing spacing;
  double lineSpacing = 0;
  std::shared_ptr<ContentManager> contentManager;
  platform::ui::State<double> height{0};

  // One item per element: the view `content` makes for it.
  template <class Collection, class Content>
  static WrappingHStack collection(const Collection& data, platform::ui::StackAlignment alignment, Spacing spacing,
                                   double lineSpacing, Content content) {
    std::vector<ViewType> items;
    for (const auto& element : data) items.push_back(ViewType::of(content(element)));
    auto widths = [data, content] {
      std::vector<double> out;
      for (const auto& element : data) out.push_back(measuredWidth(ViewType::of(content(element))));
      return out;
    };
    return WrappingHStack(alignment, spacing, lineSpacing, std::make_shared<ContentManager>(std::move(items), widths));
  }

  // `content` returns one view (one item, whatever it holds) or a std::tuple of views (one item each).
  template <class Content>
  WrappingHStack(platform::ui::StackAlignment alignment, Spacing spacing, double lineSpacing, Content content)
      : WrappingHStack(alignment, spacing, lineSpacing, std::make_shared<ContentManager>(itemsOf(content()), [content] {
                         std::vector<double> out;
                         for (const auto& item : itemsOf(content())) out.push_back(measuredWidth(item));
                         return out;
                       })) {}

  // For the line-breaking width `width`, the index of the first item of each line. Items without a positive
  // width start no line and add no gap; a forced break starts a line of its own.
  static std::vector<std::size_t> firstItemOfEachLine(const std::vector<ViewType>& items,
                                                      const std::vector<double>& widths, double width, double spacing);
  // The height kept after a report: the report when it differs by more than 1 point, else the current one.
  static double heightAfterReport(double current, double reported);

  platform::ui::AnyView body() const;

private:
  WrappingHStack(platform::ui::StackAlignment alignment, Spacing spacing, double lineSpacing,
                 std::shared_ptr<ContentManager> manager)
      : alignment(alignment), spacing(spacing), lineSpacing(lineSpacing), contentManager(std::move(manager)) {}

  template <class T>
  static std::vector<ViewType> itemsOf(const T& result) {
    if constexpr (requires { std::tuple_size<T>::value; })
      return std::apply([](const auto&... views) { return std::vector<ViewType>{ViewType::of(views)...}; }, result);
    else
      return {ViewType::of(result)};
  }
};

// The rows of a WrappingHStack for one width.
struct InternalWrappingHStack : platform::ui::View<InternalWrappingHStack> {
  double width = 0;
  platform::ui::StackAlignment alignment;
  WrappingHStack::Spacing spacing;
  double lineSpacing = 0;
  std::vector<std::size_t> firstItemOfEachLine;
  std::shared_ptr<ContentManager> contentManager;

  InternalWrappingHStack(double width, platform::ui::StackAlignment alignment, WrappingHStack::Spacing spacing,
                         double lineSpacing, std::shared_ptr<ContentManager> contentManager);

  platform::ui::AnyView body() const;

private:
  platform::ui::AnyView row(std::size_t line) const;
};

}  // namespace yumbora
