// A web page from the service's site as the web view shows it: parsed and laid out by litehtml with the
// view's style sheet, its pictures handed in (a real small picture or a broken one, by turns), laid out
// again, drawn and painted into a small picture, with its links and visible text read.
//
// Each input is held to a cost budget: its time and memory growth stay within a small multiple of what the
// costliest normal page costs, a page as long and as styled as the caps take.
//
// Input: the first byte picks the view's width (160 to 1,180 points); the rest is the page (HTML with its
// CSS in style elements and attributes).
#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/DisplayList.h"
#include "platform/ui/render/ImageData.h"
#include "platform/web/HtmlDocument.h"
#include "tests/platform/web/fuzz/UnitCost.h"

namespace web_page_fuzz {

using namespace yumbora::testing::fuzz;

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

void showPage(const std::string& html, double width) {
  std::vector<std::string> requested;
  platform::web::HtmlDocument document(html, "http://127.0.0.1:8080/site/page.html",
                                       [&](const std::string& address) { requested.push_back(address); });
  document.layout(width);
  for (std::size_t i = 0; i < requested.size() && i < 32; ++i)
    document.providePicture(requested[i], i % 2 == 0 ? smallPicture() : nullptr);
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
}

UnitCost costOf(const std::string& html, double width) {
  UnitCostMeter meter;
  showPage(html, width);
  return meter.stop();
}

// A long page as a site would write it, at the caps: a hundred rules of a site's style sheet, with descendant
// and child selectors, over paragraphs and lists up to the element count.
std::string longStyledPage() {
  std::string css;
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    css += ".s" + n + " p { margin: " + std::to_string(i % 9) + "px } ul.s" + n + " > li a { color: #" +
           std::to_string(100000 + i) + " }\n";
  }
  std::string body;
  for (int i = 0; i < 3'000; ++i)
    body += "<div class=\"s" + std::to_string(i % 100) +
            "\"><p>Orders are prepared by the restaurant you chose and brought by its riders.</p><ul class=\"s" +
            std::to_string(i % 100) + "\"><li><a href=\"#t" + std::to_string(i) + "\">Terms</a></li></ul></div>";
  return "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>";
}

const CostBudget& budget() {
  static const CostBudget budget = [] {
    const std::vector<std::string> normal{
        R"(<html><head><title>About</title><style>body { margin: 16px } h1 { color: #C8102E }</style></head>)"
        R"(<body><h1>About Yumbora</h1><p>Yumbora brings the restaurants of your town to your door.</p>)"
        R"(<ul class="links"><li><a href="/site/privacy-policy">Privacy Policy</a></li></ul></body></html>)",
        longStyledPage()};
    return budgetOver(
        normal, [](const std::string& page) { return costOf(page, 390); }, 4);
  }();
  return budget;
}

}  // namespace web_page_fuzz

#ifdef YUMBORA_LIBFUZZER
// The budget is measured before the first input, so that input's time is its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)web_page_fuzz::budget();
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& budget = web_page_fuzz::budget();
  const double width = 160 + 4.0 * data[0];
  const std::string html(reinterpret_cast<const char*>(data + 1), size - 1);
  budget.check(web_page_fuzz::costOf(html, width), "web_page");
  return 0;
}
