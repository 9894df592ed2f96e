#pragma once

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

// A compiled icon is one of the app's SVG icons drawn once at build time onto a Cairo recording surface and
// written as a Cairo script, so the app replays its vectors without reading SVG. Its first line, a comment to
// the script's interpreter, gives the document's own size in pixels, the scale the drawing was recorded at and
// the script's length in bytes (so a file cut short or added to is no icon).
struct CompiledIconHeader {
  double width = 0, height = 0;
  double scale = 1;
  std::size_t scriptBytes = 0;
};

inline constexpr std::string_view kCompiledIconMagic = "%yumbora-icon 1 ";
inline constexpr const char* kCompiledIconSuffix = ".icon";

inline std::string compiledIconHeaderLine(const CompiledIconHeader& header) {
  char line[128];
  std::snprintf(line, sizeof line, "%.*s%.17g %.17g %.17g %zu\n", int(kCompiledIconMagic.size()),
                kCompiledIconMagic.data(), header.width, header.height, header.scale, header.scriptBytes);
  return line;
}

// The header of `text` and where its script starts; nothing for text that is no compiled icon.
inline std::optional<std::pair<CompiledIconHeader, std::size_t>> parseCompiledIconHeader(std::string_view text) {
  if (!text.starts_with(kCompiledIconMagic)) return std::nullopt;
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const char* at = text.data() + kCompiledIconMagic.size();
  const char* last = text.data() + end;
  CompiledIconHeader header;
  for (double* field : {&header.width, &header.height, &header.scale}) {
    while (at < last && *at == ' ') ++at;
    auto [next, error] = std::from_chars(at, last, *field);
    if (error != std::errc()) return std::nullopt;
    at = next;
  }
  while (at < last && *at == ' ') ++at;
  auto [next, error] = std::from_chars(at, last, header.scriptBytes);
  if (error != std::errc() || next != last) return std::nullopt;
  const auto usable = [](double v) { return v > 0 && v < 1e6; };
  if (!usable(header.width) || !usable(header.height) || !usable(header.scale)) return std::nullopt;
  if (text.size() - (end + 1) != header.scriptBytes) return std::nullopt;
  return std::pair{header, end + 1};
}

}  // namespace platform::ui
