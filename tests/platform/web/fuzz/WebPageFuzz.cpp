// A web page from the service's site as the web view shows it: parsed and laid out by litehtml with the
// view's style sheet, its pictures handed in (a real small picture or a broken one, by turns), laid out
// again, drawn and painted into a small picture, with its links and visible text read.
//
// Input: the first byte picks the view's width (160 to 1,180 points); the rest is the page (HTML with its
// CSS in style elements and attributes).
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageData.h"
#include "platform/web/HtmlDocument.h"

namespace web_page_fuzz {

std::shared_ptr<const platform::ui::ImageData> smallPicture() {
  static const auto picture = [] {
    auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
    auto* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return platform::ui::ImageData::fromSurface(std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy));
  }();
  return picture;
}

}  // namespace web_page_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const double width = 160 + 4.0 * data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> requested;
  platform::web::HtmlDocument document(html, "http://127.0.0.1:8080/site/page.html",
                                       [&](const std::string& address) { requested.push_back(address); });
  document.layout(width);
  for (std::size_t i = 0; i < requested.size() && i < 32; ++i)
    document.providePicture(requested[i], i % 2 == 0 ? web_page_fuzz::smallPicture() : nullptr);
  document.layout(width);
  platform::ui::DisplayList list;
  document.paint(list, {0, 0});
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
  auto* cr = cairo_create(surface);
  platform::ui::CairoPainter().paint(list, cr, 1);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  (void)document.links();
  (void)document.visibleText();
  (void)document.title();
  return 0;
}
