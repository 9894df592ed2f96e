/*
 * Draws a display list with Cairo, saves the surface as a PNG, and registers this as the test
 * host's writer.
 */
#include "platform/ui/host/PngWriter.h"

#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"

namespace platform::ui {

std::string writePng(const DisplayList& list, double scale, const std::string& path) {
  // Negated so that NaN, which fails both comparisons, is refused too.
  if (!(scale >= 1 && scale <= 3)) return "The scale must be between 1 and 3.";
  cairo_surface_t* surface = CairoPainter().render(list, scale);
  if (!surface) return "The window could not be drawn.";
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? std::string() : std::string(cairo_status_to_string(status));
}

}  // namespace platform::ui

namespace platform::ui {

void installPngWriting() {
  installPngWriter([](const DisplayList& list, double scale, const std::string& path) {
    // The host learns only success or failure; the reason is dropped here.
    return writePng(list, scale, path).empty();
  });
}

}  // namespace platform::ui
