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
// Threading: one thread at a time (the host's frame pump). Ownership: it owns its surface, which stays valid
// until the next draw or the surface is dropped.
class FrameSurface {
public:
  explicit FrameSurface(const ImageProvider& images = ImageProvider::current()) : images_(images) {}
  ~FrameSurface();
  FrameSurface(const FrameSurface&) = delete;
  FrameSurface& operator=(const FrameSurface&) = delete;

  // Brings the pixels up to `list` at `scale` pixels per point; the surface, or null if none can be made.
  cairo_surface_t* draw(const DisplayList& list, double scale);
  // What the last draw painted again (device pixels): everything, or the damaged rectangles after a move.
  const FrameChange& lastChange() const { return change_; }

private:
  void drop();

  const ImageProvider& images_;
  cairo_surface_t* surface_ = nullptr;
  FrameDigest drawn_;
  FrameChange change_;
};

}  // namespace platform::ui
