#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// What a page may cost the layout engine, whose tree builder and layout recurse once per level and whose
// parser slows with depth: real pages nest a few dozen levels and hold a few thousand elements.
struct HtmlBounds {
  int maximumDepth = 256;
  std::size_t maximumElements = 20'000;
};

// The page written again as a tree within the bounds: elements nested deeper than `maximumDepth`, and every
// element past the first `maximumElements`, are dropped with their content; the rest of the page stays as
// it was. Read by libxml2's HTML parser, which takes any nesting in one pass without recursing; comments are
// left out and scripts kept as the text they are.
std::string boundedHtml(std::string_view html, const HtmlBounds& bounds = {});

}  // namespace platform::web
