// What a hostile page or picture on the product site costs once the app bounds it, shown as a diner sees it: the
// site's home page in a web view the size of the phone, loaded from the stand-in in this process and drawn at the
// phone's scale, until nothing is left under way (the page shown or refused, its picture drawn or marked). Reported per
// case: the wall time, the main thread's CPU time beside it, how far the app's resident memory rose at its peak, and
// the peak of the SVG drawing process. The first case is the site's own page with its own logo, for scale.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/ProcessMemory.h"
#include "bench/support/ProcessTime.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/URLSession.h"
#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/SvgRasterProcess.h"
#include "platform/web/WebView.h"
#include "service/Service.h"
#include "tests/support/HostileWeb.h"

namespace {

using namespace platform::ui;

namespace hostile = yumbora::testing::hostile;

struct Case {
  const char* name;
  std::string home;     // the site's home page; empty for its own
  std::string picture;  // its logo; empty for its own
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"the site's own page and logo", "", ""},
      {"M1 a 23 x 23 convolution", "", hostile::svgDocument(hostile::convolution(23))},
      {"M2 turbulence of 1,000 octaves", "", hostile::svgDocument(hostile::turbulence(1000))},
      {"M2 uses fanning out 24 deep", "", hostile::svgDocument(hostile::fanOut(24))},
      {"M2 2,000 masks, stopped at the deadline", "", hostile::svgDocument(hostile::masks(2'000, 4'000), 4'000)},
      {"M3 a text of 1,000,000 characters", "", hostile::svgDocument(hostile::longText(1'000'000))},
      {"M4 a selector of 5,000 combinators",
       hostile::page(hostile::longSelector(5'000) + " { color: red }", hostile::repeated("<p>x</p>", 5'001)), ""},
      {"M4 a selector of 50,000 combinators",
       hostile::page(hostile::longSelector(50'000) + " { color: red }", "<p>x</p>"), ""},
      {"M4 :not() 20,000 deep", hostile::page("p" + hostile::nestedNot(20'000, ".x") + " { color: red }", "<p>x</p>"),
       ""},
      {"M5 25,000 rules over 7,000 elements", hostile::manyRulesPage(), ""},
  };
  return all;
}

struct World {
  std::filesystem::path folder;
  std::unique_ptr<standin::Service> service;
  std::unique_ptr<TestHost> host;
  std::shared_ptr<cairo_surface_t> frame{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 390 * 3, 844 * 3),
                                         cairo_surface_destroy};

  World() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("yumbora-bench-web-budget-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    platform::foundation::RunLoop::main().bindToCurrentThread();
    standin::ServiceOptions options;
    options.dataDir = folder / "service";
    options.testMode = true;
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    ResourceCatalog::install();
    host = std::make_unique<TestHost>();
  }
  ~World() {
    host.reset();
    service.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  bool settled() const {
    return platform::net::URLSession::requestsUnderWay() == 0 &&
           platform::foundation::DispatchQueue::backgroundWork() == 0 &&
           platform::foundation::RunLoop::main().pendingWork() == 0;
  }
};

void BM_WebPageOrPicture(benchmark::State& state) {
  static World world;
  const Case& c = cases()[std::size_t(state.range(0))];
  state.SetLabel(c.name);
  long long shown = 0;
  double mainSeconds = 0, growthMB = 0, drawingPeakMB = 0;
  for (auto _ : state) {
    const std::string picture = "/site/picture-" + std::to_string(++shown) + ".svg";
    if (!c.home.empty() || !c.picture.empty()) {
      standin::ScriptedAnswer home;
      home.kind = standin::ScriptedAnswer::BodyKind::Plain;
      home.body = c.home.empty() ? "<html><body><p><img src=\"" + picture +
                                       "\" width=\"120\" height=\"120\"></p><p>Fresh every day</p></body></html>"
                                 : c.home;
      world.service->testScript().set("/site", home);
      standin::ScriptedAnswer logo;
      logo.kind = standin::ScriptedAnswer::BodyKind::Plain;
      logo.body = c.picture;
      if (!c.picture.empty()) world.service->testScript().set(picture, logo);
    }
    const int requestsBefore = SvgRasterProcess::shared().totals().requests;
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = yumbora::bench::residentOf(::getpid()).now;
    const double cpuBefore = yumbora::bench::mainThreadCpuSeconds(::getpid());
    const auto started = std::chrono::steady_clock::now();
    bool loading = true;
    Binding<bool> flag([&] { return loading; }, [&](bool value) { loading = value; });
    platform::web::WebViewOptions options{.policy = {{world.service->baseUrl() + "/site"}}};
    world.host->show(AnyView(platform::web::WebView(world.service->baseUrl() + "/site", "", flag, options)).id(shown));
    auto& loop = platform::foundation::RunLoop::main();
    // Laid out until nothing is under way, then drawn at the phone's scale; what the drawing asks for (a picture's
    // raster at that scale) is waited for and drawn again.
    for (int drawing = 0; drawing < 2; ++drawing) {
      loop.runUntil(
          [&] {
            world.host->settle();
            return !loading && world.settled();
          },
          std::chrono::seconds(120));
      cairo_t* cr = cairo_create(world.frame.get());
      CairoPainter().paint(world.host->displayList(), cr, 3);
      cairo_destroy(cr);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    mainSeconds += yumbora::bench::mainThreadCpuSeconds(::getpid()) - cpuBefore;
    growthMB += yumbora::bench::residentOf(::getpid()).peak - before;
    // The drawing process's peak over its last request, when the case made any.
    if (SvgRasterProcess::shared().totals().requests != requestsBefore)
      drawingPeakMB += double(SvgRasterProcess::shared().lastOutcome().peakResidentBytes) / (1 << 20);
  }
  state.counters["main_cpu_s"] = benchmark::Counter(mainSeconds, benchmark::Counter::kAvgIterations);
  state.counters["app_peak_growth_MB"] = benchmark::Counter(growthMB, benchmark::Counter::kAvgIterations);
  state.counters["drawing_process_peak_MB"] = benchmark::Counter(drawingPeakMB, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WebPageOrPicture)->DenseRange(0, 9)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
