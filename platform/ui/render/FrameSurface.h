#pragma once

#include <cairo.h>

#include <vector>

#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/FrameDamage.h"
#include "platform/ui/render/ImageProvider.h"

namespace platform::ui {

// The window's pixels, kept from one frame to the next. Each new display list is compared with the one drawn
// before: only what changed is painted again, and what a scroll view moved is moved, not drawn. The pixels
// are the same as a fresh drawing of the list would give.
//
// The pixels are its own, or a buffer it is lent that keeps what was drawn into it (a window's own pixels),
// so the frame is not held twice.
//
// Threading: one thread at a time (the host's frame pump). Ownership: it owns its surface, which stays valid
// until the next draw or the surface is dropped; a lent buffer stays its lender's.
class FrameSurface {
public:
  explicit FrameSurface(const ImageProvider& images = ImageProvider::current()) : images_(images) {}
  ~FrameSurface();
  FrameSurface(const FrameSurface&) = delete;
  FrameSurface& operator=(const FrameSurface&) = delete;

  // Brings the pixels up to `list` at `scale` pixels per point; the surface, or null if none can be made.
  cairo_surface_t* draw(const DisplayList& list, double scale);
  // A buffer of 32-bit pixels in Cairo's ARGB order, each row `stride` bytes.
  struct LentPixels {
    unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;
    // False when the buffer may not hold what the last drawInto put there (its lender made it anew).
    bool keptSinceLastDraw = true;
  };
  // As draw, into `pixels`, which hold what the last drawInto put there unless they are another buffer or not
  // kept (then all is painted). False, with nothing drawn, when the buffer is not the list's size or cannot be used.
  bool drawInto(const DisplayList& list, double scale, LentPixels pixels);
  // What the last draw painted again (device pixels): everything, or the damaged rectangles after a move.
  const FrameChange& lastChange() const { return change_; }

private:
  void drop();
  // The surface is sized for the list, fresh or kept: brings it up to the list.
  void paint(const DisplayList& list, double scale, bool fresh);

  const ImageProvider& images_;
  cairo_surface_t* surface_ = nullptr;
  // The lent buffer the surface paints into; null while the surface owns its pixels.
  unsigned char* lent_ = nullptr;
  FrameDigest drawn_;
  FrameChange change_;
};

}  // namespace platform::ui
