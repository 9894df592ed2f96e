#pragma once

#include <cstdint>

// What the app and its SVG drawing process say to each other over their socket, one request and one answer at
// a time: a fixed header, then the document's bytes (a request) or the raster's pixels (an answer). Both ends are
// built from this one header on one machine, so the fields go as they lie in memory.
namespace platform::ui::svgwire {

inline constexpr std::uint32_t kRequestMagic = 0x53564751;  // "SVGQ"
inline constexpr std::uint32_t kAnswerMagic = 0x53564741;   // "SVGA"

enum class Kind : std::uint32_t {
  Measure = 1,  // the document's own size in pixels
  Raster = 2,   // the document drawn on a transparent surface
};

struct Request {
  std::uint32_t magic = kRequestMagic;
  Kind kind = Kind::Measure;
  // Which document the bytes are: a process keeps the last one it read and reads it again only for another.
  std::uint64_t document = 0;
  std::uint64_t byteCount = 0;
  // Raster: the surface's size, then the drawing's placement on it (translated, then scaled), and the viewport
  // the document is fitted to in the scaled space.
  std::int32_t surfaceWidth = 0;
  std::int32_t surfaceHeight = 0;
  double translateX = 0, translateY = 0;
  double scaleX = 1, scaleY = 1;
  double viewportWidth = 0, viewportHeight = 0;
};

enum class Status : std::uint32_t {
  Done = 0,
  Unreadable = 1,  // librsvg refused the document
  NoSize = 2,      // the document has no size of its own
  NotDrawn = 3,    // the surface could not be made or the drawing failed
};

struct Answer {
  std::uint32_t magic = kAnswerMagic;
  Status status = Status::Done;
  // Measure: the size in pixels.
  double width = 0, height = 0;
  // Raster: premultiplied ARGB32 rows of `surfaceWidth` * 4 bytes each follow.
  std::int32_t surfaceWidth = 0;
  std::int32_t surfaceHeight = 0;
  std::uint64_t pixelBytes = 0;
};

}  // namespace platform::ui::svgwire
