#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/render/SvgDocumentSize.h"

namespace platform::ui {
namespace compiled_icon_tests {

namespace fs = std::filesystem;
using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface blank(int width, int height) {
  return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
}

struct Difference {
  int worst = 0;    // the largest difference of one channel of one pixel
  double mean = 0;  // over every channel of every pixel
};

Difference compare(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* p = cairo_image_surface_get_data(a);
  const unsigned char* q = cairo_image_surface_get_data(b);
  Difference d;
  double total = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 4; ++x) {
      const int delta = std::abs(int(p[y * stride + x]) - int(q[y * stride + x]));
      d.worst = std::max(d.worst, delta);
      total += delta;
    }
  d.mean = total / (double(width) * height * 4);
  return d;
}

// Every icon the build compiled draws as librsvg draws its SVG, at the sizes the screens use them and beyond, on
// screens of one and two pixels a point.
TEST(CompiledIcons, EveryIconDrawsAsLibrsvgDrawsItsSvg) {
  ResourceCatalog catalog(ResourceCatalog::defaultFolder());
  const double heights[] = {16, 24, 60};
  const double pixelsPerPoint[] = {1, 2};
  int icons = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(catalog.folder()) / "images")) {
    if (entry.path().extension() != ".svg") continue;
    ++icons;
    const std::string name = entry.path().stem().string();
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
        rsvg_handle_new_from_data(bytes.data(), bytes.size(), nullptr), g_object_unref);
    ASSERT_TRUE(svg) << name;
    const SvgPixelSize own = svgDocumentSize(svg.get());
    const auto icon = catalog.image({ImageSource::Kind::Asset, name, nullptr});
    ASSERT_TRUE(icon) << name;
    EXPECT_DOUBLE_EQ(icon->size().width, own.width) << name;
    EXPECT_DOUBLE_EQ(icon->size().height, own.height) << name;
    for (double height : heights)
      for (double scale : pixelsPerPoint) {
        // Whole pixels on both sides, so the cached raster and librsvg scale the document alike.
        const int pixelHeight = int(height * scale);
        const int pixelWidth = std::max(1, int(std::lround(pixelHeight * own.width / own.height)));
        const Rect target{{0, 0}, {pixelWidth / scale, pixelHeight / scale}};
        Surface compiled = blank(pixelWidth, pixelHeight), drawn = blank(pixelWidth, pixelHeight);
        cairo_t* cr = cairo_create(compiled.get());
        cairo_scale(cr, scale, scale);
        icon->draw(cr, target);
        cairo_destroy(cr);
        cr = cairo_create(drawn.get());
        cairo_scale(cr, pixelWidth / own.width, pixelHeight / own.height);
        const RsvgRectangle viewport{0, 0, own.width, own.height};
        ASSERT_TRUE(rsvg_handle_render_document(svg.get(), cr, &viewport, nullptr)) << name;
        cairo_destroy(cr);
        const Difference d = compare(compiled.get(), drawn.get());
        // A mask's edge, which librsvg can only draw as pixels and the compiled icon keeps at eight pixels a
        // point, is resampled: a few pixels of it differ by up to a sixth.
        EXPECT_LE(d.worst, 40) << name << " at " << height << " pt, " << scale << "x";
        EXPECT_LE(d.mean, 0.25) << name << " at " << height << " pt, " << scale << "x";
      }
  }
  EXPECT_GT(icons, 100);
}

}  // namespace compiled_icon_tests
}  // namespace platform::ui
