#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/web/StyleSheetBounds.h"

namespace platform::web {

// What a page's elements offer selectors to match, gathered while the page is read: how many there are at each
// depth, by tag, and by the classes and ids they carry.
class PageShape {
public:
  void addElement(std::string_view tag, int depth, std::string_view classes, std::string_view id);
  // The element last added whose end has come, with the elements inside it (`inside` of them).
  void closeElement(std::string_view tag, std::string_view classes, std::string_view id, double inside);
  void addSiblings(double count);

  // Matching work, in steps of about 60 ns of a release build, that litehtml may spend on `selectors` over this
  // page at the most: every selector is checked against every element; where its last part may match, the rule
  // is applied, and each descendant or general-sibling combinator may try every ancestor or earlier sibling
  // again for each way the parts after it matched (litehtml keeps no record of what it tried).
  double styleWork(const std::vector<SelectorShape>& selectors) const;

  double elements() const { return elements_; }

private:
  struct Names {
    double count = 0;
    int deepest = 0;
    double inside = 0;  // the elements inside them, each counted once for each of them it is inside
  };
  // Elements by depth.
  using Depths = std::map<int, double>;
  template <class Each>
  double sumOverCandidates(const SelectorShape& selector, Each each) const;
  // The elements inside an element its first part may match: where a rule whose first combinator is a
  // descendant or child one can apply at most.
  double insideFirstPart(const SelectorShape& selector) const;

  double elements_ = 0;
  Depths depths_;
  std::unordered_map<std::string, Depths> tags_;
  std::unordered_map<std::string, double> insideTags_;
  double insideAll_ = 0;
  std::unordered_map<std::string, Names> classes_, ids_;
  // Elements with more classes than are counted one by one: they may match any class.
  Names manyClasses_;
  double mostSiblings_ = 0;
};

}  // namespace platform::web
