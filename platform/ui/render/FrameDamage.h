#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageProvider.h"

namespace platform::ui {

// A rectangle of whole device pixels, [x0, x1) by [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
  PixelRect intersection(const PixelRect& o) const;
  PixelRect offsetBy(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What a display list draws where, command by command, as the comparison of two frames needs it. A command's
// hash covers what it draws and the groups around it; inside a scroll view its positions count from the
// scroll view's content, so a command that only scrolled keeps its hash. A text or picture counts by the
// address of its immutable layout or pixels, which the digest holds on to: no object of a later frame can be
// made at the address of one it compares with.
struct FrameDigest {
  struct Mark {
    std::uint64_t hash = 0;
    PixelRect reach;          // every device pixel it may touch, before clipping
    PixelRect drawn;          // the same, clipped
    int scroll = -1;          // the innermost scroll view it is in, or -1
    PixelRect covers;         // the whole pixels an opaque rectangle fill straight on the target covers
    PixelRect hides;          // the whole pixels an opaque rectangle fill is alone on in the finished frame
    std::size_t command = 0;  // its place in the display list
  };
  struct Scroll {
    std::uintptr_t id = 0;
    Rect clip{};     // device pixels, the clips around it applied
    Point origin{};  // the content's top-left, in points
    int parent = -1;
    std::size_t firstMark = 0;
  };
  Size size{};
  double scale = 0;
  Color background{};
  std::vector<Mark> marks;
  std::vector<Scroll> scrolls;
  std::vector<std::shared_ptr<const void>> held;
};

FrameDigest digestOf(const DisplayList& list, double scale, const ImageProvider& images);

// How the pixels of one frame become the next: everything drawn again, or the pixels of `move.area` shifted by
// (dx, dy) whole pixels first, then the `damaged` rectangles drawn again.
struct FrameChange {
  bool whole = false;
  struct Move {
    PixelRect area;
    int dx = 0, dy = 0;
  };
  std::optional<Move> move;
  std::vector<PixelRect> damaged;
};

FrameChange changeBetween(const FrameDigest& before, const FrameDigest& after);

}  // namespace platform::ui
