#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::iconcompiler {

// How much larger than its own size an icon is recorded. Vectors do not mind; what librsvg can only draw as
// pixels (a mask's luminance) is kept at this resolution, sharp up to that many pixels per point.
inline constexpr double kRecordingScale = 8;

// One of the app's SVG icons drawn by librsvg and written as a compiled icon (CompiledIconFormat.h); nothing for
// a document librsvg cannot read, size or draw.
std::optional<std::string> compileIcon(std::span<const std::uint8_t> svg, double scale = kRecordingScale);

}  // namespace platform::iconcompiler
