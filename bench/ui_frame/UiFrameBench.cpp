// Frame times of a synthetic 300-row screen (an image, two texts and a button a row), drawn by the Cairo
// painter at device size: the first full render, and the update after the state of one row in view changed, drawn
// into the window's kept frame surface (and, beside it, into a fresh surface painted whole, as hosts once did). The
// previous host's teardown is not timed. Headless and synthetic: the layer's own costs, no screen of the app.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/ui/UI.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/FrameSurface.h"

namespace {

using namespace platform::ui;

constexpr int kRows = 300;
// The row whose state the update benchmarks change: one in view, as a diner taps a row they see (a row off
// screen would leave the redraw nothing to paint).
constexpr int kChangedRow = 4;
// One frame of a 120 Hz display.
constexpr double kFrameBudgetMs = 1000.0 / 120;

// The state of the row the update benchmark changes.
std::optional<State<int>> changedRow;

struct Row : View<Row> {
  explicit Row(int index) : index(index) {}
  int index;
  State<int> quantity{0};
  AnyView body() const {
    if (index == kChangedRow) changedRow = quantity;
    auto q = quantity;
    return HStack({.spacing = 12},
                  {Image("placeholder").resizable().scaledToFill().frame(56, 56).clipShape(RoundedRectangle(8)),
                   VStack({.alignment = Leading, .spacing = 4},
                          {Text("Dish number " + std::to_string(index)).font(Font::custom("Gilroy-SemiBold", 16)),
                           Text("Fresh, hot and ready in 20 minutes · " + std::to_string(*quantity) + " in basket")
                               .font(Font::custom("Gilroy-Regular", 13))
                               .foregroundColor(namedColor("DarkTextColor"))
                               .lineLimit(2)}),
                   Spacer(),
                   Button(Text("Add").font(Font::custom("Fredoka-SemiBold", 14)).foregroundColor(colors::white),
                          [q] { q.set(*q + 1); })
                       .frame(64, 32)
                       .background(Capsule().fill(namedColor("MainColor")))})
        .padding(Horizontal, 16);
  }
};

// The rows in a stack that builds them all, or in a lazy one that builds those near the visible area.
AnyView screen(bool lazy = false) {
  std::vector<AnyView> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) rows.push_back(Row(i));
  if (lazy) return ScrollView({LazyVStack({.spacing = 12}, std::move(rows))});
  return ScrollView({VStack({.spacing = 12}, std::move(rows))});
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

void reportBudget(benchmark::State& state) {
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.SetLabel("scale " + std::to_string(state.range(0)));
}

void firstRender(benchmark::State& state, bool lazy) {
  const double scale = double(state.range(0));
  std::optional<TestHost> host;
  for (auto _ : state) {
    host.emplace(screen(lazy));
    FrameSurface frame;
    drawFrame(*host, frame, scale);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  reportBudget(state);
}

void BM_HeadlessSyntheticFirstRender(benchmark::State& state) { firstRender(state, false); }
void BM_HeadlessSyntheticFirstRenderLazy(benchmark::State& state) { firstRender(state, true); }

void BM_HeadlessSyntheticUpdateAfterStateChange(benchmark::State& state) {
  const double scale = double(state.range(0));
  TestHost host(screen());
  FrameSurface frame;
  drawFrame(host, frame, scale);
  for (auto _ : state) {
    changedRow->set(**changedRow + 1);
    host.settle();
    drawFrame(host, frame, scale);
  }
  reportBudget(state);
}

void BM_HeadlessSyntheticUpdateWholeRepaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  TestHost host(screen());
  drawFrame(host, scale);
  for (auto _ : state) {
    changedRow->set(**changedRow + 1);
    host.settle();
    drawFrame(host, scale);
  }
  reportBudget(state);
}

// Painting alone, of the already laid-out screen: how the frame time splits between layout and drawing.
void BM_HeadlessSyntheticDrawOnly(benchmark::State& state) {
  const double scale = double(state.range(0));
  TestHost host(screen());
  for (auto _ : state) drawFrame(host, scale);
  reportBudget(state);
}

BENCHMARK(BM_HeadlessSyntheticFirstRender)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessSyntheticFirstRenderLazy)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessSyntheticUpdateAfterStateChange)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessSyntheticUpdateWholeRepaint)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessSyntheticDrawOnly)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ResourceCatalog::install();
  benchmark::Initialize(&argc, argv);
  std::printf("Frame budget of a 120 Hz display: %.1f ms\n", kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
