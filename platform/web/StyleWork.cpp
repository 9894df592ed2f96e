#include "platform/web/StyleWork.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace platform::web {

namespace {

// An element's classes are counted one by one up to this many; past it the element may match any class.
constexpr std::size_t kCountedClasses = 32;
// Applying a rule that matches (copying its declarations to the element) costs about this many steps.
constexpr double kAppliedRule = 16;
constexpr int kDeepest = 1024;

// The ways of choosing at most `k` of `n` things: how many chains of ancestors (or earlier siblings) `k`
// combinators may try on an element with `n` of them.
double choosingAtMost(double n, std::size_t k) {
  double term = 1, sum = 1;
  for (std::size_t i = 1; i <= k && double(i) <= n; ++i) {
    term = term * (n - double(i) + 1) / double(i);
    sum += term;
  }
  return sum;
}

// The class names of an element, or nothing for one with more than are counted one by one.
std::optional<std::vector<std::string_view>> classNames(std::string_view classes) {
  std::vector<std::string_view> names;
  for (std::size_t at = 0; at < classes.size();) {
    while (at < classes.size() && std::isspace(static_cast<unsigned char>(classes[at]))) ++at;
    std::size_t end = at;
    while (end < classes.size() && !std::isspace(static_cast<unsigned char>(classes[end]))) ++end;
    if (end > at) names.push_back(classes.substr(at, end - at));
    at = end;
    if (names.size() > kCountedClasses) return std::nullopt;
  }
  return names;
}

}  // namespace

void PageShape::addElement(std::string_view tag, int depth, std::string_view classes, std::string_view id) {
  depth = std::clamp(depth, 0, kDeepest);
  elements_ += 1;
  depths_[depth] += 1;
  tags_[asciiLowercase(tag)][depth] += 1;
  if (!id.empty()) {
    auto& names = ids_[asciiLowercase(id)];
    names.count += 1;
    names.deepest = std::max(names.deepest, depth);
  }
  auto names = classNames(classes);
  if (!names) {
    manyClasses_.count += 1;
    manyClasses_.deepest = std::max(manyClasses_.deepest, depth);
    return;
  }
  for (auto name : *names) {
    auto& counted = classes_[asciiLowercase(name)];
    counted.count += 1;
    counted.deepest = std::max(counted.deepest, depth);
  }
}

void PageShape::closeElement(std::string_view tag, std::string_view classes, std::string_view id, double inside) {
  insideAll_ += inside;
  insideTags_[asciiLowercase(tag)] += inside;
  if (!id.empty()) ids_[asciiLowercase(id)].inside += inside;
  auto names = classNames(classes);
  if (!names) {
    manyClasses_.inside += inside;
    return;
  }
  for (auto name : *names) classes_[asciiLowercase(name)].inside += inside;
}

void PageShape::addSiblings(double count) { mostSiblings_ = std::max(mostSiblings_, count); }

template <class Each>
double PageShape::sumOverCandidates(const SelectorShape& selector, Each each) const {
  // By the last part's tag: the elements of that tag at each depth, or every element for any tag.
  double byTag = 0;
  const Depths* depths = &depths_;
  if (!selector.subjectTag.empty()) {
    auto found = tags_.find(selector.subjectTag);
    depths = found == tags_.end() ? nullptr : &found->second;
  }
  if (depths)
    for (const auto& [depth, count] : *depths) byTag += count * each(depth);
  // By the class or id it names first: as many elements, each counted at the deepest of them.
  const bool byName = !selector.subjectClass.empty() || !selector.subjectId.empty();
  if (!byName) return byTag;
  Names named = selector.subjectClass.empty() ? Names{} : manyClasses_;
  const auto& table = selector.subjectClass.empty() ? ids_ : classes_;
  if (auto found = table.find(selector.subjectClass.empty() ? selector.subjectId : selector.subjectClass);
      found != table.end()) {
    named.count += found->second.count;
    named.deepest = std::max(named.deepest, found->second.deepest);
  }
  return std::min(byTag, named.count * each(named.deepest));
}

double PageShape::insideFirstPart(const SelectorShape& selector) const {
  double byTag = insideAll_;
  if (!selector.firstTag.empty()) {
    auto found = insideTags_.find(selector.firstTag);
    byTag = found == insideTags_.end() ? 0 : found->second;
  }
  if (selector.firstClass.empty() && selector.firstId.empty()) return byTag;
  double byName = selector.firstClass.empty() ? 0 : manyClasses_.inside;
  const auto& table = selector.firstClass.empty() ? ids_ : classes_;
  if (auto found = table.find(selector.firstClass.empty() ? selector.firstId : selector.firstClass);
      found != table.end())
    byName += found->second.inside;
  return std::min(byTag, byName);
}

double PageShape::styleWork(const std::vector<SelectorShape>& selectors) const {
  // The chains of ancestors by depth and number of descendant combinators, worked out once.
  const int deepest = depths_.empty() ? 0 : depths_.rbegin()->first;
  std::size_t mostCombinators = 0;
  for (const auto& selector : selectors) mostCombinators = std::max(mostCombinators, selector.descendantCombinators);
  std::vector<double> chains(std::size_t(deepest + 1) * (mostCombinators + 1));
  for (int depth = 0; depth <= deepest; ++depth)
    for (std::size_t k = 0; k <= mostCombinators; ++k)
      chains[std::size_t(depth) * (mostCombinators + 1) + k] = choosingAtMost(double(depth), k);
  double work = 0;
  for (const auto& selector : selectors) {
    const double siblings = choosingAtMost(mostSiblings_, selector.siblingCombinators);
    const double tries = sumOverCandidates(selector, [&](int depth) {
      return chains[std::size_t(depth) * (mostCombinators + 1) + selector.descendantCombinators] * siblings;
    });
    double applied = sumOverCandidates(selector, [](int) { return 1.0; });
    if (selector.parts > 1 && selector.subjectInsideFirst) applied = std::min(applied, insideFirstPart(selector));
    applied *= kAppliedRule;
    const double counting = double(selector.siblingCounts) * mostSiblings_ * tries;
    work += elements_ + (tries + applied + counting) * (selector.pseudoClass ? 2 : 1);
  }
  return work;
}

}  // namespace platform::web
