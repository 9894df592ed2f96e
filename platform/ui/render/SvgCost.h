#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform::ui {

// What an SVG document asks of librsvg, counted from its elements before it is drawn.
struct SvgCost {
  std::size_t elements = 0;
  std::size_t uses = 0;      // `use` elements, each an expansion of what it names
  std::size_t patterns = 0;  // `pattern` elements, each drawn again for every tile
  std::size_t filterPrimitives = 0;
};

// The most a picture may ask. librsvg draws every filter primitive over the whole area of what it filters,
// about a microsecond a pixel each, so a document with filters is rasterised smaller: the pixels times its
// primitives stay within `filterPixelBudget`.
struct SvgLimits {
  std::size_t maximumElements = 20'000;
  std::size_t maximumUses = 1'000;
  std::size_t maximumPatterns = 100;
  std::size_t maximumFilterPrimitives = 64;
  std::int64_t maximumRasterPixels = 4096 * 4096;
  std::int64_t filterPixelBudget = 512 * 1024;
};

// Nothing when the bytes are no well-formed XML; counted in one pass that expands no entity and fetches
// nothing.
std::optional<SvgCost> measureSvg(std::span<const std::uint8_t> bytes);
bool withinSvgLimits(const SvgCost& cost, const SvgLimits& limits = {});
// The most pixels one raster of the document may have.
std::int64_t svgRasterPixelCap(const SvgCost& cost, const SvgLimits& limits = {});

}  // namespace platform::ui
