#include "platform/iconcompiler/IconCompiler.h"

#include <cairo-script.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/ui/render/CompiledIcon.h"
#include "platform/ui/render/CompiledIconFormat.h"
#include "platform/ui/render/SvgDocumentSize.h"

namespace platform::iconcompiler {

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::optional<std::string> scriptOf(cairo_surface_t* recording, ui::CompiledIconHeader header) {
  // The device writes into a buffer it owns: Cairo keeps it alive while the surfaces it wrote from live, and
  // they may still write to it when they go.
  static const cairo_user_data_key_t kBuffer{};
  auto* buffer = new std::string;
  cairo_device_t* script = cairo_script_create_for_stream(appendTo, buffer);
  cairo_device_set_user_data(script, &kBuffer, buffer, [](void* text) { delete static_cast<std::string*>(text); });
  const cairo_status_t written = cairo_script_from_recording_surface(script, recording);
  cairo_device_finish(script);
  header.scriptBytes = buffer->size();
  std::string text = ui::compiledIconHeaderLine(header) + *buffer;
  cairo_device_destroy(script);
  if (written != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return text;
}

Surface rasterOf(cairo_surface_t* recording, int width, int height) {
  Surface raster(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  cairo_t* cr = cairo_create(raster.get());
  cairo_set_source_surface(cr, recording, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(raster.get());
  return raster;
}

bool sameRaster(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* p = cairo_image_surface_get_data(a);
  const unsigned char* q = cairo_image_surface_get_data(b);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 4; ++x)
      if (std::abs(int(p[y * stride + x]) - int(q[y * stride + x])) > 1) return false;
  return true;
}

}  // namespace

std::optional<std::string> compileIcon(std::span<const std::uint8_t> svg, double scale) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
      rsvg_handle_new_from_data(svg.data(), svg.size(), &error), g_object_unref);
  if (!handle) {
    g_clear_error(&error);
    return std::nullopt;
  }
  const auto size = ui::svgDocumentSize(handle.get());
  if (size.empty()) return std::nullopt;

  const cairo_rectangle_t extents{0, 0, size.width * scale, size.height * scale};
  Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents), cairo_surface_destroy);
  cairo_t* cr = cairo_create(recording.get());
  cairo_scale(cr, scale, scale);
  const RsvgRectangle viewport{0, 0, size.width, size.height};
  const bool drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
  g_clear_error(&error);
  const bool clean = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (!drawn || !clean) return std::nullopt;

  // The script must replay to what librsvg drew. Cairo 1.16 writes a colour image's pixels (what librsvg makes
  // of a mask) in one byte order and reads them back in the other: a script that does not replay faithfully is
  // replayed and written once more, which turns its pixels back, and kept only if that one does.
  const ui::CompiledIconHeader header{size.width, size.height, scale};
  const int width = int(std::ceil(extents.width)), height = int(std::ceil(extents.height));
  const Surface expected = rasterOf(recording.get(), width, height);
  auto text = scriptOf(recording.get(), header);
  for (int pass = 0; pass < 2 && text; ++pass) {
    const auto replayed = ui::replayCompiledIcon(*text);
    if (!replayed) return std::nullopt;
    if (sameRaster(expected.get(), rasterOf(replayed->drawing.get(), width, height).get())) return text;
    text = scriptOf(replayed->drawing.get(), header);
  }
  return std::nullopt;
}

}  // namespace platform::iconcompiler
