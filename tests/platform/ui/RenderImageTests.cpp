#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/iconcompiler/IconCompiler.h"
#include "platform/ui/render/ImageData.h"
#include "platform/ui/render/SvgCost.h"
#include "tests/platform/ui/RenderSupport.h"
#include "tests/support/HostileWeb.h"

namespace platform::ui {
namespace render_image_tests {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

bool near(testing::Pixel p, int r, int g, int b, int tolerance = 12) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A 20 x 10 picture: red on the left half, blue on the right, in each format.
Bytes pngPicture() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, 0, 0, 10, 10);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 10, 0, 10, 10);
  cairo_fill(cr);
  cairo_destroy(cr);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(testing::pngBytes(s));
  cairo_surface_destroy(s);
  return bytes;
}

Bytes jpegPicture() {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 20, 10);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      guchar* p = pixels + y * stride + x * 3;
      p[0] = x < 10 ? 255 : 0, p[1] = 0, p[2] = x < 10 ? 0 : 255;
    }
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", nullptr, "quality", "100", nullptr));
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

Bytes svgPicture() {
  const std::string text =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
      R"(<rect width="10" height="10" fill="#FF0000"/><rect x="10" width="10" height="10" fill="#0000FF"/></svg>)";
  return std::make_shared<std::vector<std::uint8_t>>(text.begin(), text.end());
}

ImageSource bytesSource(Bytes bytes) { return {ImageSource::Kind::Bytes, "", std::move(bytes)}; }

TEST(ImageDecoding, PngJpegAndSvgDecodeAndDraw) {
  struct Case {
    const char* format;
    Bytes bytes;
    bool vector;
  };
  const Case cases[] = {{"PNG", pngPicture(), false}, {"JPEG", jpegPicture(), false}, {"SVG", svgPicture(), true}};
  for (const auto& c : cases) {
    auto image = ImageData::decode(*c.bytes);
    ASSERT_TRUE(image) << c.format;
    EXPECT_EQ(image->size(), (Size{20, 10})) << c.format;
    EXPECT_EQ(image->isVector(), c.vector) << c.format;
    for (double scale : {1.0, 3.0}) {
      auto out = testing::render(
          testing::canvas(40, 40, {draw::Image{bytesSource(c.bytes), {{0, 0}, {40, 40}}, ContentMode::Stretch}}),
          scale);
      const int s = int(scale);
      EXPECT_TRUE(near(out.at(5 * s, 20 * s), 255, 0, 0)) << c.format << " at " << scale;
      EXPECT_TRUE(near(out.at(35 * s, 20 * s), 0, 0, 255)) << c.format << " at " << scale;
    }
  }
}

TEST(ImageDecoding, BytesThatAreNoPictureDrawNothing) {
  const std::vector<std::vector<std::uint8_t>> cases = {{},
                                                        {0x89, 'P', 'N', 'G'},
                                                        {'<', 's', 'v', 'g', ' ', 'b', 'r', 'o', 'k', 'e', 'n'},
                                                        std::vector<std::uint8_t>(64, 0xff)};
  for (const auto& bytes : cases) {
    EXPECT_EQ(ImageData::decode(bytes), nullptr) << bytes.size() << " bytes";
    auto source = bytesSource(std::make_shared<std::vector<std::uint8_t>>(bytes));
    auto out = testing::render(testing::canvas(10, 10, {draw::Image{source, {{0, 0}, {10, 10}}}}));
    EXPECT_TRUE(near(out.at(5, 5), 255, 255, 255, 0));
  }
  const std::string sizeless = R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)";
  EXPECT_EQ(ImageData::decode(std::vector<std::uint8_t>(sizeless.begin(), sizeless.end())), nullptr);
}

std::vector<std::uint8_t> svgText(const std::string& body, int width = 100, int height = 100) {
  const std::string text =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width=")" +
      std::to_string(width) + R"(" height=")" + std::to_string(height) + R"(">)" + body + "</svg>";
  return {text.begin(), text.end()};
}

using yumbora::testing::hostile::repeated;

// A document that asks more of the SVG library than a picture needs is no picture; what it asks is counted with
// its references followed, as librsvg draws them.
TEST(ImageDecoding, AnSvgPastItsCostLimitsIsRefused) {
  const SvgLimits limits;
  const std::string blur = R"(<feGaussianBlur stdDeviation="1"/>)";
  const std::string square = R"(<rect width="9" height="9"/>)";
  namespace hostile = yumbora::testing::hostile;
  const std::string pattern = R"(<pattern id="p" width="4" height="4" patternUnits="userSpaceOnUse">)" +
                              repeated(R"(<circle r="1"/>)", 100) + "</pattern>";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool decodes;
  };
  const std::vector<Case> cases{
      {"a drawing with its filters and uses",
       svgText(R"(<filter id="f">)" + repeated(blur, 16) +
               R"svg(</filter><rect id="r" width="9" height="9" filter="url(#f)"/>)svg" +
               repeated(R"(<use xlink:href="#r"/>)", 10)),
       true},
      {"a filter primitive too many",
       svgText(R"(<filter id="f">)" + repeated(blur, limits.maximumFilterPrimitives + 1) + "</filter>"), false},
      {"a filter drawn by so many uses its work is past the budget",
       svgText(R"(<filter id="f">)" + repeated(blur, 16) +
               R"svg(</filter><rect id="r" width="9" height="9" filter="url(#f)"/>)svg" +
               repeated(R"(<use xlink:href="#r"/>)", 20)),
       false},
      {"a use too many", svgText(square + repeated(R"(<use xlink:href="#r"/>)", limits.maximumUses + 1)), false},
      {"a pattern too many", svgText(repeated(R"(<pattern width="1" height="1"/>)", limits.maximumPatterns + 1)),
       false},
      {"an element too many", svgText(repeated("<g/>", limits.maximumElements)), false},
      {"no well-formed document", svgText("<g>"), false},
      {"a 3 x 3 convolution", svgText(hostile::convolution(3, 99)), true},
      {"a 23 x 23 convolution, which librsvg panics on", svgText(hostile::convolution(23, 99)), false},
      {"turbulence of four octaves", svgText(hostile::turbulence(4, 99)), true},
      {"turbulence of a thousand octaves", svgText(hostile::turbulence(1000, 99)), false},
      {"uses fanning out ten deep", svgText(hostile::fanOut(10)), true},
      {"uses fanning out twenty deep, a million squares from 41 uses", svgText(hostile::fanOut(20)), false},
      {"a pattern of a hundred circles filling ten shapes",
       svgText(pattern + repeated(R"svg(<rect width="9" height="9" fill="url(#p)"/>)svg", 10)), true},
      {"the same pattern filling a thousand shapes",
       svgText(pattern + repeated(R"svg(<rect width="9" height="9" style="fill: url(#p)"/>)svg", 1'000)), false},
      {"a style sheet filling every shape with it",
       svgText("<style>rect { fill: url(#p) }</style>" + pattern + repeated(square, 600)), false},
      {"a marker of a hundred circles at each of a thousand vertices",
       svgText(R"(<marker id="m">)" + repeated(R"(<circle r="1"/>)", 100) + R"(</marker><path d="M0 0)" +
               repeated(" L1 1", 1'000) + R"svg(" marker-mid="url(#m)"/>)svg"),
       false},
      {"a caption", svgText("<text y=\"20\">Fresh every day</text>"), true},
      {"a text of a million characters", svgText(hostile::longText(1'000'000)), false},
      {"a text whose spans hold more than a text may",
       svgText("<text y=\"20\">" + repeated("<tspan>" + repeated("ab ", 100) + "</tspan>", 4) + "</text>"), false},
      {"short texts drawn by so many uses they are long",
       svgText(R"(<defs><text id="t" y="20">)" + repeated("ab ", 100) + "</text></defs>" +
               repeated(R"(<use xlink:href="#t"/>)", 10)),
       false},
      {"a group that uses itself", svgText(R"(<g id="a"><use xlink:href="#a"/></g>)"), false},
      {"an image that is an SVG document of its own",
       svgText(R"(<image width="9" height="9" xlink:href="data:image/svg+xml;base64,PHN2Zy8+"/>)"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageData::decode(c.bytes) != nullptr, c.decodes) << c.name;
}

// A 183-byte document of 8000 x 8000 points under a blur, drawn at its size on a phone page, took librsvg a
// quarter of a minute and gigabytes at every draw. It is drawn from one raster within its cap, kept for the
// next frame.
TEST(ImageDrawing, ASmallSvgWithALargeBlurIsDrawnFromOneBoundedRaster) {
  const auto bytes = svgText(R"(<filter id="f"><feGaussianBlur stdDeviation="50"/></filter>)"
                             R"svg(<rect width="8000" height="8000" fill="#FF0000" filter="url(#f)"/>)svg",
                             8000, 8000);
  auto image = ImageData::decode(bytes);
  ASSERT_TRUE(image);
  const SvgLimits limits;
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 390, 844);
  for (const auto& [name, turned] : std::vector<std::pair<const char*, bool>>{{"upright", false}, {"turned", true}}) {
    for (int frame = 0; frame < 2; ++frame) {
      cairo_t* cr = cairo_create(page);
      if (turned) cairo_rotate(cr, 0.1);
      image->draw(cr, Rect{{0, 0}, {8000, 8000}});
      cairo_destroy(cr);
    }
    EXPECT_LE(image->cachedRasterBytes(), std::size_t(limits.filterPixelBudget) * 4) << name;
    EXPECT_GT(image->cachedRasterBytes(), 0u) << name;
  }
  cairo_surface_flush(page);
  const auto* pixels = cairo_image_surface_get_data(page);
  const int stride = cairo_image_surface_get_stride(page);
  // Red, premultiplied ARGB: the middle of the page shows the blurred square.
  EXPECT_GT(pixels[400 * stride + 200 * 4 + 2], 200) << "the picture is drawn";
  cairo_surface_destroy(page);
}

// A page's SVG is never drawn in the middle of the app's frame: the frame that first meets a size shows the
// raster drawn last (or nothing), the raster is made on another thread, and the page hears when it is there.
TEST(ImageDrawing, APagesSvgIsDrawnOffTheFrameThatAsksForIt) {
  const auto bytes = svgText(R"(<rect width="100" height="100" fill="#FF0000"/>)");
  auto image = ImageData::decode(bytes);
  ASSERT_TRUE(image);
  int ready = 0;
  image->rastersInBackground([&ready] { ++ready; });
  cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
  auto redAt = [page](int x, int y) {
    cairo_surface_flush(page);
    return cairo_image_surface_get_data(page)[y * cairo_image_surface_get_stride(page) + x * 4 + 2];
  };
  auto drawAt = [&](double side) {
    cairo_t* cr = cairo_create(page);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    image->draw(cr, Rect{{0, 0}, {side, side}});
    cairo_destroy(cr);
  };
  auto& loop = platform::foundation::RunLoop::main();

  drawAt(100);
  EXPECT_EQ(redAt(50, 50), 0) << "the first frame does not wait for the raster";
  ASSERT_TRUE(loop.runUntil([&] { return ready == 1; }));
  drawAt(100);
  EXPECT_GT(redAt(50, 50), 200) << "the next frame shows it";

  drawAt(180);
  EXPECT_GT(redAt(150, 150), 200) << "a new size shows the last raster stretched while its own is drawn";
  ASSERT_TRUE(loop.runUntil([&] { return ready == 2; }));
  drawAt(180);
  EXPECT_GT(redAt(150, 150), 200);
  EXPECT_EQ(ready, 2) << "a cached size asks for nothing";
  loop.runUntilIdle();
  cairo_surface_destroy(page);
}

TEST(ImageDrawing, ContentModesPlaceThePictureInItsFrame) {
  struct Case {
    ContentMode mode;
    int x, y;
    bool red;  // else white
  };
  // A red 20 x 10 picture in a 40 x 40 frame: fit is 40 x 20 centred, fill 80 x 40 centred, original 20 x 10.
  const Case cases[] = {
      {ContentMode::Fit, 20, 5, false},      {ContentMode::Fit, 20, 15, true},
      {ContentMode::Fill, 20, 5, true},      {ContentMode::Fill, 1, 38, true},
      {ContentMode::Stretch, 1, 1, true},    {ContentMode::Original, 5, 20, false},
      {ContentMode::Original, 20, 20, true}, {ContentMode::Original, 20, 12, false},
  };
  const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                           R"(<rect width="20" height="10" fill="#FF0000"/></svg>)";
  auto red = bytesSource(std::make_shared<std::vector<std::uint8_t>>(text.begin(), text.end()));
  for (const auto& c : cases) {
    auto out = testing::render(testing::canvas(40, 40, {draw::Image{red, {{0, 0}, {40, 40}}, c.mode}}));
    EXPECT_TRUE(near(out.at(c.x, c.y), 255, c.red ? 0 : 255, c.red ? 0 : 255, 2))
        << "mode " << int(c.mode) << " at " << c.x << ", " << c.y;
  }
}

TEST(ImageDrawing, TemplatesTakeTheTintThroughTheirAlpha) {
  const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                           R"(<circle cx="10" cy="10" r="8" fill="#FF0000"/></svg>)";
  auto symbol = bytesSource(std::make_shared<std::vector<std::uint8_t>>(text.begin(), text.end()));
  for (bool isTemplate : {true, false}) {
    auto out = testing::render(testing::canvas(
        20, 20, {draw::Image{symbol, {{0, 0}, {20, 20}}, ContentMode::Stretch, isTemplate, Color::rgb(0, 0.5, 0)}}));
    EXPECT_TRUE(isTemplate ? near(out.at(10, 10), 0, 128, 0, 2) : near(out.at(10, 10), 255, 0, 0, 2)) << isTemplate;
    EXPECT_TRUE(near(out.at(1, 1), 255, 255, 255, 0)) << isTemplate;
  }
}

TEST(ImageDrawing, TheSameSvgStaysSharpAtEveryPositionAndSize) {
  // One of the app's own pictures, compiled as the build compiles its icons, drawn from the cache at one
  // sub-pixel position after another (eighths of a pixel), matches a fresh drawing.
  const auto compiled = platform::iconcompiler::compileIcon(*svgPicture());
  ASSERT_TRUE(compiled);
  auto picture = ImageData::fromCompiledIcon(*compiled);
  ASSERT_TRUE(picture);
  for (double x : {0.0, 0.25, 0.5, 3.75}) {
    for (double scale : {1.0, 2.0}) {
      cairo_surface_t* a = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
      cairo_surface_t* b = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
      cairo_t* cached = cairo_create(a);
      cairo_scale(cached, scale, scale);
      cairo_push_group(cached);
      picture->draw(cached, {{x, 1}, {15, 9}});
      cairo_pattern_destroy(cairo_pop_group(cached));
      picture->draw(cached, {{x, 1}, {15, 9}});
      cairo_destroy(cached);
      cairo_t* turned = cairo_create(b);
      // A rotation of a full turn takes the uncached path with the same pixels as the result.
      cairo_scale(turned, scale, scale);
      cairo_rotate(turned, 2 * M_PI);
      picture->draw(turned, {{x, 1}, {15, 9}});
      cairo_destroy(turned);
      int worst = 0;
      for (int yy = 0; yy < 30; ++yy)
        for (int xx = 0; xx < 40; ++xx) {
          const auto* pa = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                            yy * cairo_image_surface_get_stride(a));
          const auto* pb = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                            yy * cairo_image_surface_get_stride(b));
          for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int((pa[xx] >> shift) & 0xff) - int((pb[xx] >> shift) & 0xff)));
        }
      cairo_surface_destroy(a);
      cairo_surface_destroy(b);
      EXPECT_LE(worst, 2) << "x " << x << " scale " << scale;
    }
  }
}

}  // namespace render_image_tests
}  // namespace platform::ui
