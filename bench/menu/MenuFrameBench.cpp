// Frame times of the menu screen of the showcase restaurant (12 categories, 120 dishes, and the same menu ten
// times over: 1,200 dishes), loaded from the in-process stand-in and drawn by the Cairo painter at device size
// and scale 3: opening the menu to its first frame with dishes, the scroll steps of whole trips down the menu to its
// end (and back) with their redraw into the window's kept frame surface (and into a fresh surface painted whole,
// as hosts once did), the drawing alone, and four rounds of opening and scrolling the 1,200-dish menu in one
// process. The previous host's teardown is not timed. Headless, with the stand-in in the bench's process and the
// screen made directly, none of which a diner's app is: these find where a frame's time goes, and the list steps'
// goal (p99 under 8.3 ms) is judged by bench_window's menu, scrolled in a window as a diner scrolls it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/Coordinator.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/StandInWorld.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/FrameSurface.h"
#include "platform/ui/render/MemoryTrim.h"
#include "restaurant/RestaurantMenuView.h"

namespace {

using namespace platform::ui;

// One frame of a 120 Hz display.
constexpr double kFrameBudgetMs = 1000.0 / 120;

// The world of the benchmark's dish count (its second argument), made when the count changes, in a folder of this
// process's own, so two runs side by side never share one.
void useWorld(const benchmark::State& state) {
  static std::unique_ptr<yumbora::bench::StandInWorld> current;
  static int copies = 0;
  const int wanted = int(state.range(1) / 120);
  if (current && copies == wanted) return;
  current.reset();
  current = std::make_unique<yumbora::bench::StandInWorld>(
      "yumbora-bench-menu-frame-" + std::to_string(getpid()) + "-" + std::to_string(wanted),
      yumbora::bench::SeedSizes{.menuCopies = wanted});
  copies = wanted;
}

// The menu screen with its answers in and the rows near its top built; nullptr when it did not load. `watch` sees the
// host before its first frame.
std::unique_ptr<TestHost> loadedMenu(const std::function<void(TestHost&)>& watch = {}) {
  auto coordinator = std::make_shared<yumbora::Coordinator>();
  auto host = std::make_unique<TestHost>();
  if (watch) watch(*host);
  host->show(AnyView(yumbora::RestaurantMenuView(9001)).environmentObject(coordinator));
  bool loaded = platform::foundation::RunLoop::main().runUntil(
      [&] {
        host->settle();
        return host->findIdentifier("menuItem.add.90001") != nullptr;
      },
      std::chrono::seconds(30));
  return loaded ? std::move(host) : nullptr;
}

// The whole window painted into a surface of its own.
void drawFrame(const TestHost& host, double scale) {
  cairo_surface_t* surface = CairoPainter().render(host.displayList(), scale);
  benchmark::DoNotOptimize(surface);
  cairo_surface_destroy(surface);
}

// The window's kept surface brought up to date.
void drawFrame(const TestHost& host, FrameSurface& frame, double scale) {
  benchmark::DoNotOptimize(frame.draw(host.displayList(), scale));
}

void reportBudget(benchmark::State& state, double budgetMs = kFrameBudgetMs) {
  state.counters["budget_ms"] = budgetMs;
  state.SetLabel("headless, stand-in in the bench's process, the menu opened directly; scale " +
                 std::to_string(state.range(0)) + ", " + std::to_string(state.range(1)) + " dishes");
}

// From the screen's first value to its first frame showing dishes (pictures still loading): the layout of
// that frame, then a whole painting of the screen as it settled.
void BM_HeadlessMenuOpenedDirectly(benchmark::State& state) {
  useWorld(state);
  const double scale = double(state.range(0));
  std::unique_ptr<TestHost> host;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::optional<Clock::time_point> firstFrame;
    host = loadedMenu([&](TestHost& shown) {
      shown.tree().onFrame = [&firstFrame, &shown] {
        if (!firstFrame && shown.findIdentifier("menuItem.add.90001")) firstFrame = Clock::now();
      };
    });
    if (!host || !firstFrame) {
      state.SkipWithError("the menu did not load");
      return;
    }
    host->tree().onFrame = nullptr;
    const auto painting = Clock::now();
    FrameSurface frame;
    drawFrame(*host, frame, scale);
    const auto painted = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>((*firstFrame - start) + (painted - painting)).count());
    host.reset();
  }
  reportBudget(state, 100);
}

// A finger's step at a time down the whole menu to its end (`andBack`: and up to its top again), each step with
// its redraw; the mean and slowest step of the trip.
struct Trip {
  double meanSeconds = 0;
  double slowestSeconds = 0;
  // Of the slowest step: the scroll (the layout, and the rows it built) and the redraw, and how far down the
  // menu it was taken.
  double slowestScrollSeconds = 0, slowestDrawSeconds = 0, slowestAtPoints = 0;
  long steps = 0;
};
template <class Draw>
Trip scrollToTheEnd(TestHost& host, Draw draw, bool andBack) {
  using Clock = std::chrono::steady_clock;
  const Node* inside = host.findIdentifier("menu.name");
  Trip trip;
  double sum = 0, position = 0;
  for (double step : {40.0, -40.0}) {
    while (true) {
      const auto start = Clock::now();
      const bool moved = host.scroll(inside, {0, step});
      const auto scrolled = Clock::now();
      draw(host);
      const auto drawn = Clock::now();
      const double seconds = std::chrono::duration<double>(drawn - start).count();
      if (!moved) break;
      sum += seconds;
      position += step;
      if (seconds > trip.slowestSeconds) {
        trip.slowestSeconds = seconds;
        trip.slowestScrollSeconds = std::chrono::duration<double>(scrolled - start).count();
        trip.slowestDrawSeconds = std::chrono::duration<double>(drawn - scrolled).count();
        trip.slowestAtPoints = position;
      }
      ++trip.steps;
    }
    if (!andBack) break;
  }
  trip.meanSeconds = trip.steps ? sum / double(trip.steps) : 0;
  return trip;
}

void reportTrips(benchmark::State& state, const Trip& slowest, long steps, long trips) {
  state.counters["slowest_ms"] = slowest.slowestSeconds * 1e3;
  state.counters["slowest_scroll_ms"] = slowest.slowestScrollSeconds * 1e3;
  state.counters["slowest_draw_ms"] = slowest.slowestDrawSeconds * 1e3;
  state.counters["slowest_at_pt"] = slowest.slowestAtPoints;
  state.counters["steps"] = trips ? double(steps) / double(trips) : 0;
  reportBudget(state);
}

// Down the whole menu and back up, on one menu whose rows are all built after the first trip: the mean step.
template <class Draw>
void scrollMenu(benchmark::State& state, Draw draw) {
  useWorld(state);
  auto host = loadedMenu();
  if (!host) {
    state.SkipWithError("the menu did not load");
    return;
  }
  draw(*host);
  Trip slowest;
  long steps = 0, trips = 0;
  for (auto _ : state) {
    const Trip trip = scrollToTheEnd(*host, draw, true);
    state.SetIterationTime(trip.meanSeconds);
    if (trip.slowestSeconds > slowest.slowestSeconds) slowest = trip;
    steps += trip.steps;
    ++trips;
  }
  reportTrips(state, slowest, steps, trips);
}

void BM_HeadlessMenuScrollStep(benchmark::State& state) {
  const double scale = double(state.range(0));
  FrameSurface frame;
  scrollMenu(state, [&](const TestHost& host) { drawFrame(host, frame, scale); });
}

void BM_HeadlessMenuScrollStepWholeRepaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  scrollMenu(state, [&](const TestHost& host) { drawFrame(host, scale); });
}

// Down a menu just opened to its end, drawn into a surface of its own; nothing when the menu did not load.
std::optional<Trip> tripOnAFreshMenu(double scale) {
  auto host = loadedMenu();
  if (!host) return std::nullopt;
  FrameSurface frame;
  auto draw = [&](const TestHost& shown) { drawFrame(shown, frame, scale); };
  draw(*host);
  return scrollToTheEnd(*host, draw, false);
}

// Down a menu just opened to its end, a fresh menu each time: every step builds the rows that come near the
// visible area. The mean step, and the slowest.
void BM_HeadlessMenuScrollStepBuildingRows(benchmark::State& state) {
  useWorld(state);
  const double scale = double(state.range(0));
  Trip slowest;
  long steps = 0, trips = 0;
  for (auto _ : state) {
    const std::optional<Trip> trip = tripOnAFreshMenu(scale);
    if (!trip) {
      state.SkipWithError("the menu did not load");
      return;
    }
    state.SetIterationTime(trip->meanSeconds);
    if (trip->slowestSeconds > slowest.slowestSeconds) slowest = *trip;
    steps += trip->steps;
    ++trips;
  }
  reportTrips(state, slowest, steps, trips);
}

// The menu opened and scrolled to its end four times in one process, each round on a fresh screen: the first
// round's mean and slowest step against the fourth's, and the resident memory each round left behind, measured
// with the screen closed. Goal: the fourth round steps as the first and the rounds leave nothing behind.
void BM_HeadlessMenuRepeatedVisits(benchmark::State& state) {
  useWorld(state);
  const double scale = double(state.range(0));
  constexpr int kRounds = 4;
  Trip first, last;
  double growth = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double before = yumbora::bench::residentMB();
    double afterFirst = before;
    for (int round = 0; round < kRounds; ++round) {
      const std::optional<Trip> trip = tripOnAFreshMenu(scale);
      if (!trip) {
        state.SkipWithError("the menu did not load");
        return;
      }
      if (round == 0) first = *trip;
      last = *trip;
      platform::foundation::RunLoop::main().runUntilIdle();
      // What the app does once a screen was left.
      MemoryTrim::run();
      if (round == 0) afterFirst = yumbora::bench::residentMB();
    }
    growth = (yumbora::bench::residentMB() - afterFirst) / (kRounds - 1);
    state.SetIterationTime(last.meanSeconds);
  }
  state.counters["first_round_step_ms"] = first.meanSeconds * 1e3;
  state.counters["first_round_slowest_ms"] = first.slowestSeconds * 1e3;
  state.counters["fourth_round_step_ms"] = last.meanSeconds * 1e3;
  state.counters["fourth_round_slowest_ms"] = last.slowestSeconds * 1e3;
  state.counters["MB_a_round"] = growth;
  reportBudget(state);
}

void BM_HeadlessMenuDrawOnly(benchmark::State& state) {
  useWorld(state);
  const double scale = double(state.range(0));
  auto host = loadedMenu();
  if (!host) {
    state.SkipWithError("the menu did not load");
    return;
  }
  for (auto _ : state) drawFrame(*host, scale);
  reportBudget(state);
}

// Each benchmark at 120 dishes, then at 1,200, so each world is made once.
BENCHMARK(BM_HeadlessMenuOpenedDirectly)
    ->Args({3, 120})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStep)->Args({3, 120})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStepWholeRepaint)
    ->Args({3, 120})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStepBuildingRows)
    ->Args({3, 120})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuDrawOnly)->Args({3, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuOpenedDirectly)
    ->Args({3, 1200})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStep)->Args({3, 1200})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStepWholeRepaint)
    ->Args({3, 1200})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuScrollStepBuildingRows)
    ->Args({3, 1200})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuDrawOnly)->Args({3, 1200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMenuRepeatedVisits)
    ->Args({3, 1200})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  ResourceCatalog::install();
  benchmark::Initialize(&argc, argv);
  std::printf("Menu of 120 and 1,200 dishes in 12 categories; frame budget of a 120 Hz display: %.1f ms\n",
              kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
