#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "config/InputCaps.h"

namespace platform::ui {

// What an SVG document asks of librsvg, read from its elements and attributes before librsvg sees it.
struct SvgCost {
  std::size_t elements = 0;
  std::size_t uses = 0;      // `use` elements, each an expansion of what it names
  std::size_t patterns = 0;  // `pattern` elements
  std::size_t filterPrimitives = 0;
  std::size_t longestText = 0;  // characters in one text element, its spans included
  int largestConvolveOrder = 0;
  int mostTurbulenceOctaves = 0;
  // An image whose address holds an SVG document of its own, whose cost this count cannot see.
  bool nestedDocument = false;
  // A reference that leads back to where it started.
  bool referenceCycle = false;
  // With every reference followed (`use`, patterns, markers at each vertex, masks, clips, filters, and the
  // references of a style sheet counted as made by every element): what is drawn.
  double expandedElements = 0;
  double expandedTextCharacters = 0;
  double filterWork = 0;
};

using SvgLimits = yumbora::config::SvgCaps;

// Nothing when the bytes are no well-formed XML or hold more elements than the limits allow; counted in one pass
// that expands no entity and fetches nothing.
std::optional<SvgCost> measureSvg(std::span<const std::uint8_t> bytes, const SvgLimits& limits = {});
// Which limit the document is past, in a few words; nothing when it is within them all.
const char* exceededSvgLimit(const SvgCost& cost, const SvgLimits& limits = {});
inline bool withinSvgLimits(const SvgCost& cost, const SvgLimits& limits = {}) {
  return exceededSvgLimit(cost, limits) == nullptr;
}
// The most pixels one raster of the document may have.
std::int64_t svgRasterPixelCap(const SvgCost& cost, const SvgLimits& limits = {});

}  // namespace platform::ui
