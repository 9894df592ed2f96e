#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/core/LayoutDefaults.h"

namespace platform::ui {

// Alignment across a stack's axis: VStack takes Leading / Center / Trailing, HStack Top / Center / Bottom.
inline constexpr struct CenterTag {
} Center;

struct StackAlignment {
  double value = 0.5;
  constexpr StackAlignment() = default;
  constexpr StackAlignment(CenterTag) {}
  constexpr StackAlignment(Edge edge) : value(edge == Leading || edge == Top ? 0.0 : 1.0) {}
};

struct StackOptions {
  StackAlignment alignment{};
  std::optional<double> spacing{};
};

struct ZStackOptions {
  Alignment alignment = alignment::center;
};

AnyView VStack(std::vector<AnyView> children);
AnyView VStack(StackOptions options, std::vector<AnyView> children);
AnyView HStack(std::vector<AnyView> children);
AnyView HStack(StackOptions options, std::vector<AnyView> children);
AnyView ZStack(std::vector<AnyView> children);
AnyView ZStack(ZStackOptions options, std::vector<AnyView> children);

enum class PinnedViews { None, SectionHeaders };
struct LazyStackOptions {
  StackAlignment alignment{};
  std::optional<double> spacing{};
  PinnedViews pinnedViews = PinnedViews::None;
};
AnyView LazyVStack(LazyStackOptions options, std::vector<AnyView> children);
AnyView LazyHStack(LazyStackOptions options, std::vector<AnyView> children);
AnyView Section(std::vector<AnyView> content, AnyView header = AnyView(), AnyView footer = AnyView());

struct GridItem {
  enum class Kind { Fixed, Flexible, Adaptive };
  Kind kind = Kind::Flexible;
  double minimum = 10;
  double maximum = kInfinity;
  std::optional<double> spacing{};
  Alignment alignment = alignment::center;

  static GridItem fixed(double length) { return {Kind::Fixed, length, length}; }
  static GridItem flexible(double minimum = 10, double maximum = kInfinity) {
    return {Kind::Flexible, minimum, maximum};
  }
  static GridItem adaptive(double minimum, double maximum = kInfinity) { return {Kind::Adaptive, minimum, maximum}; }
};
struct GridOptions {
  StackAlignment alignment{};
  std::optional<double> spacing{};
};
AnyView LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<AnyView> children);

// A flexible gap along the enclosing stack's axis, at least `minLength` long.
AnyView Spacer(std::optional<double> minLength = {});
AnyView Divider();
AnyView EmptyView();
// Children that join the enclosing container's children.
AnyView Group(std::vector<AnyView> children);

namespace detail {
template <class T>
std::string identityText(const T& id) {
  if constexpr (std::is_convertible_v<T, std::string>)
    return std::string(id);
  else
    return std::to_string(id);
}
}  // namespace detail

// One view per element, identified by `id(element)`; views keep their state when elements move.
template <class Collection, class IdOf, class Build>
AnyView ForEach(const Collection& data, IdOf id, Build build) {
  std::vector<AnyView> views;
  for (const auto& element : data) views.push_back(AnyView(build(element)).id(detail::identityText(id(element))));
  return Group(std::move(views));
}

// One view per index in [0, count), identified by the index.
template <class Build>
AnyView ForEach(int count, Build build) {
  std::vector<AnyView> views;
  for (int i = 0; i < count; ++i) views.push_back(AnyView(build(i)).id(i));
  return Group(std::move(views));
}

// Conditional content: the view for the branch taken, each branch with an identity of its own.
AnyView If(bool condition, const AnyView& then, const AnyView& otherwise = AnyView());

}  // namespace platform::ui
