// A picture on a web page (PNG, JPEG, GIF or SVG, told by its bytes as the page's fetch tells them): decoded
// as the page decodes it, handed to a page that shows it at its own size, in a stretched box and as a
// background, laid out and painted; and drawn upright at its size and turned, twice each, as frames draw it.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageData.h"
#include "platform/web/HtmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = platform::ui::ImageData::decode(std::span<const std::uint8_t>(data, size));
  if (!picture) return 0;
  platform::web::HtmlDocument document(
      R"(<p><img src="a.pic"></p><p><img src="a.pic" width="300" height="40"></p>)"
      R"html(<div style="width:200px;height:200px;background-image:url(a.pic)"></div>)html",
      "http://127.0.0.1:8080/site/page.html");
  document.layout(390);
  document.providePicture("http://127.0.0.1:8080/site/a.pic", picture);
  document.layout(390);
  platform::ui::DisplayList list;
  document.paint(list, {0, 0});
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 390, 400);
  auto* cr = cairo_create(surface);
  platform::ui::CairoPainter().paint(list, cr, 1);
  for (int frame = 0; frame < 2; ++frame) {
    for (double turn : {0.0, 0.3}) {
      cairo_save(cr);
      cairo_rotate(cr, turn);
      picture->draw(cr, platform::ui::Rect{{0, 0}, picture->size()});
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
