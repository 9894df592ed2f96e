#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/InputCaps.h"

namespace platform::web {

// What matching one selector may cost, read from its text: how many parts it has, how many of its combinators
// make the engine try every ancestor (descendant) or every earlier sibling (general sibling) again, and what its
// last part needs of an element (its tag, and the class or id it names first, if it begins with one).
struct SelectorShape {
  std::size_t parts = 1;
  std::size_t descendantCombinators = 0;
  std::size_t siblingCombinators = 0;
  // Pseudo-classes that count an element's siblings (:nth-child, :last-of-type...), each a walk over them.
  std::size_t siblingCounts = 0;
  // A pseudo-class is matched twice: once without and once with it.
  bool pseudoClass = false;
  std::string subjectTag;  // lower case; empty for any
  std::string subjectClass;
  std::string subjectId;
  // Where the first combinator is a descendant or child one, the subject lies inside an element the first part
  // matches: its tag and the class or id it names first.
  bool subjectInsideFirst = false;
  std::string firstTag;
  std::string firstClass;
  std::string firstId;
};

// A page's style sheet written again with only what the layout engine can read within the caps: comments and
// at-rules other than @media are left out, and a rule whose selector is past the caps, or whose text a parser
// could split otherwise than here (a brace or a comment inside a string), is dropped, as a browser drops a rule
// it cannot read. Every brace of the text written is one of its rules'.
struct BoundedStyleSheet {
  std::string text;
  std::vector<SelectorShape> selectors;
  std::size_t droppedRules = 0;
};

BoundedStyleSheet boundStyleSheet(std::string_view css, const yumbora::config::PageCaps& caps = {});

// Names in selectors and the page's tags, classes and ids are compared in ASCII lower case here.
std::string asciiLowercase(std::string_view text);

}  // namespace platform::web
