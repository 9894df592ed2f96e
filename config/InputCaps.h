#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// What each kind of outside input may cost: the caps checked before the work, and the budget the library that
// does the work runs under after them. One block per kind.
namespace yumbora::config {

// SVG documents from outside: pictures on web pages and any downloaded SVG. The app's own icons are not outside
// input and are drawn as they are.
struct SvgCaps {
  std::size_t maximumBytes = 4 * 1024 * 1024;
  std::size_t maximumElements = 20'000;
  std::size_t maximumUses = 1'000;
  std::size_t maximumPatterns = 100;
  std::size_t maximumFilterPrimitives = 64;
  // Elements drawn once every `use`, pattern, marker, mask, clip and style reference is followed: the document's
  // own count can be small while its references draw it thousands of times over.
  double maximumExpandedElements = 50'000;
  // librsvg lays a text out in time that grows with the square of its length.
  std::size_t maximumTextCharacters = 1'000;  // in one text element
  double maximumExpandedTextCharacters = 2'000;
  // A convolution kernel past 20 x 20 takes librsvg down; each cell is a pass over every pixel.
  int maximumConvolveOrder = 9;
  // Each octave is a pass of noise over every pixel; past ten they add nothing a screen shows.
  int maximumTurbulenceOctaves = 10;
  // Filter work: each primitive a filtered element runs counts one, a convolution one per nine kernel cells,
  // turbulence one per octave. A document's rasters are made smaller so their pixels times its filter work stay
  // within `filterPixelBudget`.
  double maximumFilterWork = 256;
  std::int64_t filterPixelBudget = 512 * 1024;
  std::int64_t maximumRasterPixels = 4096 * 4096;
  // The helper process that draws them: each request ends within the deadline or the process is killed, and it
  // never has more address space than this.
  std::chrono::milliseconds deadline{2'000};
  std::size_t addressSpaceBytes = std::size_t(1) << 30;
};
inline constexpr SvgCaps kSvgCaps{};

// Web pages shown inside the app, laid out by litehtml on the main thread.
struct PageCaps {
  std::size_t maximumBytes = 4 * 1024 * 1024;
  // The layout engine builds and lays out its tree by recursion.
  int maximumDepth = 256;
  std::size_t maximumElements = 20'000;
  // litehtml copies a selector's text at each of its parts and matches a descendant or sibling part by trying
  // every ancestor or earlier sibling again for each way the parts after it matched: a rule with a selector
  // past these is dropped, as a browser drops one it cannot read.
  std::size_t maximumSelectorBytes = 1'024;
  std::size_t maximumSelectorParts = 32;
  int maximumSelectorNesting = 2;  // :not() inside :not()
  std::size_t maximumSelectors = 10'000;
  // Matching work for the whole page, counted before litehtml sees it (PageShape::styleWork): for each selector,
  // a step for every element it is checked against, and for each element its last part may match, the ways its
  // other parts may be tried on it and the rule's applying. A step takes litehtml about 60 ns in a release build,
  // so a page at the cap is built in about a second.
  double maximumStyleWork = 16'000'000;
  // Building the document (parsing and matching its styles) runs off the main thread; a page not built by then
  // is shown as one that could not be loaded.
  std::chrono::milliseconds buildDeadline{10'000};
};
inline constexpr PageCaps kPageCaps{};

}  // namespace yumbora::config
