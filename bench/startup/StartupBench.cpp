// Start-up of the real program and a diner's session in it, headless (but for the window's first painted frame):
// the time from starting the process to its first drawn frame (it answers its first automation line right after
// drawing it), and the process's peak resident memory over a run that lasts until the sign-in page shows; goals:
// under 100 ms with existing data, under 150 ms on a fresh data folder. Then the whole session of a diner
// (sign-in, home, the 120-dish menu scrolled to its end, a dish with add-ons, the basket, checkout, a cash order,
// tracking, my orders, a receipt, a 300-message chat, the notifications centre) reports each stage's resident
// memory and the peak; home, the menu scrolled to its end and home again report what leaving the menu gave back.
// Each runs the app alone against a stand-in apart in the bench's own process, and the app with its embedded
// stand-in. A diner runs the app in a window with its embedded stand-in, which costs more than either: the
// session's goal (peak under 80 MB) is judged by bench_window's session, and a figure here that meets it while the
// window's misses it does not meet it. Under a display (xvfb-run -a) the start in a window times the first painted
// frame; goal: under 100 ms and 60 MB resident.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/support/BenchSeed.h"
#include "bench/support/DinerSteps.h"
#include "bench/support/DrivenApp.h"
#include "bench/support/ProcessMemory.h"
#include "service/Service.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace yumbora::bench;

fs::path freshFolder() { return yumbora::bench::freshFolder("yumbora-startup-"); }

void measure(benchmark::State& state, bool firstStart, bool windowed = false) {
  if (windowed && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run the bench under xvfb-run -a for the windowed start");
    return;
  }
  double peak = 0;
  const fs::path kept = freshFolder();
  if (!firstStart) {
    Child first = startApp({.dataFolder = kept});  // the data folder and the service's seed exist already
    finish(first);
  }
  for (auto _ : state) {
    const fs::path folder = firstStart ? freshFolder() : kept;
    const auto begun = Clock::now();
    Child child = startApp({.dataFolder = folder, .windowed = windowed});
    if (child.pid < 0 || !ask(child, R"({"command":"find","identifier":"splash"})")) {
      state.SkipWithError("the app did not answer");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begun).count());
    // Past the splash: the first page, the launch requests and the version checks have run.
    ask(child, R"({"command":"wait","identifier":"SignInView","timeout":10})");
    peak = std::max(peak, finish(child));
    if (firstStart) fs::remove_all(folder);
  }
  fs::remove_all(kept);
  state.counters["peak_rss_MB"] = peak;
}

void BM_HeadlessEmbeddedFirstFrameOnAFreshDataFolder(benchmark::State& state) { measure(state, true); }
void BM_HeadlessEmbeddedFirstFrameOnAnExistingDataFolder(benchmark::State& state) { measure(state, false); }
// The window's first frame is painted into its surface and shown before the first automation line is read.
void BM_WindowEmbeddedFirstPaintedFrameOnAnExistingDataFolder(benchmark::State& state) { measure(state, false, true); }

// The whole session on a data folder whose stand-in was seeded for a diner with a 300-message chat: each stage's
// resident memory as it ends and the peak of the whole session.
constexpr int kSessionChatMessages = 300;

// The stand-in apart from the app, in the bench's own process, as a diner's app meets its service: the app's
// resident memory is then its own. Its data in `folder`, seeded from `seed` (empty: the source tree's seed); it
// stands in for the outside services too, and its kitchen moves placed orders on as the embedded one does.
std::unique_ptr<standin::Service> serviceApart(const fs::path& folder, const fs::path& seed = {}) {
  standin::ServiceOptions options;
  options.dataDir = folder;
  options.seedDir = seed;
  options.mediaDir = standin::Service::defaultMediaDir();
  options.socialProviders = true;
  options.kitchen = true;
  auto service = std::make_unique<standin::Service>(std::move(options));
  service->start();
  return service;
}

// Where the stand-in runs: apart (the app alone is measured), or embedded in the app as `make run` starts it.
enum class StandIn { apart, embedded };

const char* labelFor(StandIn where) {
  return where == StandIn::apart ? "headless, the app alone, its stand-in apart"
                                 : "headless, the app with its embedded stand-in";
}

void BM_HeadlessWholeSessionMemory(benchmark::State& state, StandIn where) {
  const auto stages = wholeSession(kSessionChatMessages);
  const fs::path seed = yumbora::bench::writeSeed(freshFolder(), {.chatMessages = kSessionChatMessages});
  std::map<std::string, double> atStage;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = freshFolder();
    std::unique_ptr<standin::Service> service;
    if (where == StandIn::apart)
      service = serviceApart(folder / "apart", seed);
    else
      yumbora::bench::seedProgramData(folder, seed);
    state.ResumeTiming();
    Child child = startApp({.dataFolder = folder, .service = service ? service->baseUrl() : std::string()});
    const std::string* stoppedAt = nullptr;
    for (const auto& stage : stages) {
      if (child.pid < 0 || !stage.run(child)) {
        stoppedAt = &stage.name;
        break;
      }
      const Resident resident = residentOf(child.pid);
      atStage[stage.name] = std::max(atStage[stage.name], resident.now);
    }
    peak = std::max(peak, finish(child));
    service.reset();
    fs::remove_all(folder);
    if (stoppedAt) {
      state.SkipWithError(("the session stopped at " + *stoppedAt).c_str());
      break;
    }
  }
  fs::remove_all(seed);
  for (const auto& [name, megabytes] : atStage) state.counters[name + "_MB"] = megabytes;
  state.counters["peak_rss_MB"] = peak;
  state.SetLabel(labelFor(where));
}

// Home, the showcase menu scrolled to its end, and home again, each read painted and settled: what leaving the
// menu gave back. What painting keeps (shadows, glyphs, the pictures as drawn) counts as a diner's app holds it,
// and no picture is still on its way when the memory is read.
void BM_HeadlessMemoryGivenBackLeavingTheMenu(benchmark::State& state, StandIn where) {
  Resident firstHome, menu, homeAgain;
  for (auto _ : state) {
    const fs::path folder = freshFolder();
    auto service = where == StandIn::apart ? serviceApart(folder / "apart") : nullptr;
    Child child = startApp({.dataFolder = folder, .service = service ? service->baseUrl() : std::string()});
    const bool reached = child.pid >= 0 && signInToHome(child) && paintedAndSettled(child, folder);
    firstHome = residentOf(child.pid);
    const bool scrolled = reached && menuScrolledToItsEnd(child) && paintedAndSettled(child, folder);
    menu = residentOf(child.pid);
    const bool back = scrolled && tap(child, "menu.topBar.back") && waitGone(child, "RestaurantMenuView") &&
                      waitFor(child, "restaurant.card.9001") && paintedAndSettled(child, folder);
    homeAgain = residentOf(child.pid);
    finish(child);
    service.reset();
    fs::remove_all(folder);
    if (!back) {
      state.SkipWithError(!reached    ? "home did not show"
                          : !scrolled ? "the menu did not scroll"
                                      : "home did not come back");
      break;
    }
  }
  state.counters["home_MB"] = firstHome.now;
  state.counters["menu_end_MB"] = menu.now;
  state.counters["home_again_MB"] = homeAgain.now;
  state.counters["kept_MB"] = homeAgain.now - firstHome.now;
  // What of it is private memory, and what pages of code and fonts the menu touched first.
  state.counters["kept_private_MB"] = homeAgain.anonymous - firstHome.anonymous;
  state.counters["kept_file_pages_MB"] = homeAgain.files - firstHome.files;
  state.SetLabel(labelFor(where));
}

BENCHMARK(BM_HeadlessEmbeddedFirstFrameOnAFreshDataFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_HeadlessEmbeddedFirstFrameOnAnExistingDataFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_WindowEmbeddedFirstPaintedFrameOnAnExistingDataFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// One session a repetition, five of them: the medians are the figures.
void fiveSessionsEach(benchmark::internal::Benchmark* bench) {
  bench->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK_CAPTURE(BM_HeadlessWholeSessionMemory, StandInApart, StandIn::apart)->Apply(fiveSessionsEach);
BENCHMARK_CAPTURE(BM_HeadlessWholeSessionMemory, StandInEmbedded, StandIn::embedded)->Apply(fiveSessionsEach);
BENCHMARK_CAPTURE(BM_HeadlessMemoryGivenBackLeavingTheMenu, StandInApart, StandIn::apart)->Apply(fiveSessionsEach);
BENCHMARK_CAPTURE(BM_HeadlessMemoryGivenBackLeavingTheMenu, StandInEmbedded, StandIn::embedded)
    ->Apply(fiveSessionsEach);

}  // namespace

BENCHMARK_MAIN();
