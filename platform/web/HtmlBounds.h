#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/InputCaps.h"

namespace platform::web {

// What a page may cost the layout engine, whose tree builder and layout recurse once per level, whose parser
// slows with depth and whose style matching grows with its rules, its elements and the shape of its selectors:
// real pages nest a few dozen levels, hold a few thousand elements and a few hundred rules.
using HtmlBounds = yumbora::config::PageCaps;

// The page written again as a tree within the bounds: elements nested deeper than `maximumDepth`, and every
// element past the first `maximumElements`, are dropped with their content, and its style sheets keep only the
// rules the engine can read within the caps; the rest of the page stays as it was. Read by libxml2's HTML
// parser, which takes any nesting in one pass without recursing; comments are left out and scripts kept as the
// text they are.
struct BoundedPage {
  std::string html;
  std::size_t selectors = 0;  // the page's own, in the style sheets kept
  double styleWork = 0;       // with the app's own style sheet's
  // Why the page is not to be laid out at all: its styles would cost more than the caps allow.
  std::optional<std::string> refusal;
};
BoundedPage boundedPage(std::string_view html, const HtmlBounds& bounds = {});
inline std::string boundedHtml(std::string_view html, const HtmlBounds& bounds = {}) {
  return boundedPage(html, bounds).html;
}

}  // namespace platform::web
