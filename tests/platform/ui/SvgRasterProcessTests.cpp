// The process that draws SVG documents from outside: whatever librsvg does with a document given to it past the
// app's own checks (a panic, minutes, gigabytes) ends that process within its deadline and ceiling, never the
// app, and the next document is drawn by a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/render/SvgRasterProcess.h"
#include "tests/support/HostileWeb.h"

namespace platform::ui {
namespace svg_raster_process_tests {

using namespace std::chrono_literals;
using Ending = SvgRasterProcess::Ending;
using yumbora::testing::hostile::repeated;

std::vector<std::uint8_t> svg(const std::string& body, int side = 100) {
  const std::string text = yumbora::testing::hostile::svgDocument(body, side);
  return {text.begin(), text.end()};
}

SvgRasterProcess::Placement whole(int side) {
  return {.width = side, .height = side, .viewport = {double(side), double(side)}};
}

// Red where the plain document is drawn: it checks that a process is there to draw again.
bool drawsAPlainDocument(SvgRasterProcess& process) {
  auto plain = svg(R"(<rect width="100" height="100" fill="#FF0000"/>)");
  auto surface = process.raster(SvgRasterProcess::newDocument(), plain, whole(10));
  if (!surface) return false;
  const auto* pixel = cairo_image_surface_get_data(surface.get()) + 5 * cairo_image_surface_get_stride(surface.get());
  return pixel[2] == 0xFF && pixel[3] == 0xFF;
}

TEST(SvgRasterProcess, ADocumentPastWhatLibrsvgTakesEndsItsProcessWithinTheBudgetAndTheNextIsDrawn) {
  constexpr std::size_t kCeiling = std::size_t(512) << 20;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> document;
    int side;
    std::vector<Ending> endings;
  };
  const std::string kernel = repeated("1 ", 23 * 23);
  // A machine busy enough may pass the deadline before librsvg panics or refuses; every ending leaves the app as
  // it was and the next document drawn.
  const std::vector<Case> cases{
      {"a 23 x 23 convolution, on which librsvg panics",
       svg(R"(<filter id="f"><feConvolveMatrix order="23" kernelMatrix=")" + kernel +
           R"svg("/></filter><rect width="100" height="100" filter="url(#f)"/>)svg"),
       100,
       {Ending::ProcessEnded, Ending::OverDeadline}},
      {"turbulence of a hundred thousand octaves, minutes of noise",
       svg(R"svg(<filter id="f"><feTurbulence baseFrequency="0.05" numOctaves="100000"/></filter>)svg"
           R"svg(<rect width="100" height="100" filter="url(#f)"/>)svg"),
       100,
       {Ending::OverDeadline}},
      {"a text of a million characters, laid out in time that grows with its square",
       svg("<text y=\"20\">" + repeated("ab ", 333'334) + "</text>"),
       100,
       {Ending::OverDeadline, Ending::ProcessEnded}},
      {"a pattern whose tile is gigabytes",
       svg(R"svg(<pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse" patternTransform="scale(3000)">)svg"
           R"svg(<circle r="3" cx="5" cy="5"/></pattern><rect width="100" height="100" fill="url(#p)"/>)svg"),
       100,
       {Ending::Refused, Ending::ProcessEnded, Ending::OverDeadline}},
  };
  for (const auto& c : cases) {
    SvgRasterProcess process({.deadline = 500ms, .addressSpaceBytes = kCeiling});
    EXPECT_EQ(process.raster(SvgRasterProcess::newDocument(), c.document, whole(c.side)), nullptr) << c.name;
    const auto outcome = process.lastOutcome();
    EXPECT_NE(std::find(c.endings.begin(), c.endings.end(), outcome.ending), c.endings.end())
        << c.name << ": ended " << int(outcome.ending);
    EXPECT_LT(outcome.peakResidentBytes, kCeiling) << c.name;
    EXPECT_TRUE(drawsAPlainDocument(process)) << c.name;
    EXPECT_EQ(process.processesStarted(), outcome.ending == Ending::Refused ? 1 : 2) << c.name;
  }
}

TEST(SvgRasterProcess, ADocumentIsMeasuredAndDrawnWhereItIsPlaced) {
  SvgRasterProcess process({.deadline = 5s, .addressSpaceBytes = std::size_t(1) << 30});
  const auto document = SvgRasterProcess::newDocument();
  const auto bytes = svg(R"(<rect width="50" height="100" fill="#0000FF"/>)", 100);
  auto size = process.measure(document, bytes);
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, (Size{100, 100}));
  // Drawn at half its size, a pixel in: blue on the left of its middle, nothing past it.
  auto surface = process.raster(document, bytes,
                                {.width = 60,
                                 .height = 60,
                                 .translateX = 1,
                                 .translateY = 1,
                                 .scaleX = 0.5,
                                 .scaleY = 0.5,
                                 .viewport = {100, 100}});
  ASSERT_TRUE(surface);
  const auto* row = cairo_image_surface_get_data(surface.get()) + 20 * cairo_image_surface_get_stride(surface.get());
  EXPECT_EQ(row[0 * 4 + 3], 0) << "the pixel before the placement";
  EXPECT_EQ(row[10 * 4 + 0], 0xFF) << "blue inside";
  EXPECT_EQ(row[40 * 4 + 3], 0) << "nothing past the drawing";
  EXPECT_EQ(process.processesStarted(), 1) << "one process for every request";
  EXPECT_FALSE(process.measure(SvgRasterProcess::newDocument(), svg("<g>"))) << "no document librsvg reads";
}

}  // namespace svg_raster_process_tests
}  // namespace platform::ui
