// A picture on a web page (PNG, JPEG, GIF or SVG, told by its bytes as the page's fetch tells them): decoded
// as the page decodes it, handed to a page that shows it at its own size, in a stretched box and as a
// background, laid out and painted; and drawn upright at its size and turned, twice each, as frames draw it.
//
// Each input is held to a cost budget: the app's own time and memory growth stay within a small multiple of what
// the largest picture the caps take costs, and the SVG drawing process within its deadline and ceiling.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "config/InputCaps.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/render/SvgRasterProcess.h"
#include "platform/web/HtmlDocument.h"
#include "tests/platform/ui/RenderSupport.h"
#include "tests/platform/web/fuzz/UnitCost.h"

namespace web_picture_fuzz {

using namespace yumbora::testing::fuzz;
using platform::ui::SvgRasterProcess;

void showPicture(std::span<const std::uint8_t> bytes) {
  auto picture = platform::ui::ImageData::decode(bytes);
  if (!picture) return;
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
}

// What showing the picture cost the app itself; the drawing process is held to its own deadline and ceiling here.
UnitCost costOf(std::span<const std::uint8_t> bytes) {
  auto& process = SvgRasterProcess::shared();
  UnitCostMeter meter;
  showPicture(bytes);
  const UnitCost cost = meter.stop();
  const auto after = process.totals();
  // Within the deadline, with as long again for a machine so busy the app itself is late to stop the process.
  const auto& caps = yumbora::config::kSvgCaps;
  if (after.longest > 2 * caps.deadline || after.peakResidentBytes > caps.addressSpaceBytes) {
    std::fprintf(stderr, "==web_picture== the drawing process outran its budget: %.3f s, %.1f MB\n",
                 after.longest.count(), double(after.peakResidentBytes) / (1 << 20));
    std::abort();
  }
  return cost;
}

std::vector<std::uint8_t> pngOf(int side) {
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  auto* cr = cairo_create(surface);
  auto* gradient = cairo_pattern_create_linear(0, 0, side, side);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0.9, 0.2, 0.1);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.3, 0.9);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_pattern_destroy(gradient);
  cairo_destroy(cr);
  auto bytes = platform::ui::testing::pngBytes(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// The costliest pictures a page may rightly show: the largest raster the caps take, and a drawing with text,
// a filter and reuses.
const CostBudget& budget() {
  static const CostBudget budget = [] {
    const std::string drawing =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="300")svg"
        R"svg( height="300"><filter id="f"><feGaussianBlur stdDeviation="3"/></filter><defs><g id="g">)svg"
        R"svg(<circle r="20" cx="30" cy="30" fill="#C8102E" filter="url(#f)"/></g></defs><use xlink:href="#g"/>)svg"
        R"svg(<use xlink:href="#g" x="100"/><text x="10" y="200" font-size="20">Fresh from the oven</text></svg>)svg";
    const std::vector<std::vector<std::uint8_t>> normal{pngOf(4096),
                                                        std::vector<std::uint8_t>(drawing.begin(), drawing.end())};
    return budgetOver(
        normal, [](const std::vector<std::uint8_t>& input) { return costOf(input); }, 4);
  }();
  return budget;
}

}  // namespace web_picture_fuzz

#ifdef YUMBORA_LIBFUZZER
// The budget is measured before the first input, so that input's time is its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)web_picture_fuzz::budget();
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& budget = web_picture_fuzz::budget();
  budget.check(web_picture_fuzz::costOf(std::span<const std::uint8_t>(data, size)), "web_picture");
  return 0;
}
