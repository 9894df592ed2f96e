// Frame times of the home tab showing 40 restaurants of the demo town (banners, cuisine chips, the popular row
// and every card), drawn by the Cairo painter at device size: the first render, and one scroll step drawn into
// the window's kept frame surface (and, beside it, into a fresh surface painted whole, as hosts once did). The
// previous host's teardown is not timed. Headless, the home tab made directly from the seed's answers with no
// service at all: a diner's window is judged by bench_window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/Coordinator.h"
#include "discovery/HomeContentView.h"
#include "models/Record.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/FrameSurface.h"
#include "platform/ui/render/ShadowLayerCache.h"
#include "platform/ui/render/ShadowMaskCache.h"
#include "platform/ui/render/ShapeShadowCache.h"

namespace {

using namespace platform::ui;
using yumbora::Json;

constexpr std::size_t kRestaurants = 40;
// One frame of a 120 Hz display.
constexpr double kFrameBudgetMs = 1000.0 / 120;

Json seed(const std::string& name) {
  std::ifstream file(std::string(YUMBORA_SEED_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return Json::parse(text.str());
}

// The nearby answer of the demo town as the app decodes it, without the service: 40 restaurants.
yumbora::RestaurantListModel townAnswer() {
  Json restaurants = Json::array();
  for (const auto& restaurant : seed("restaurant.json"))
    if (restaurants.size() < kRestaurants) restaurants.push_back(restaurant);
  return yumbora::decodeRecord<yumbora::RestaurantListModel>(Json{{"id", 0},
                                                                  {"cuisines", seed("cuisine.json")},
                                                                  {"restaurants", restaurants},
                                                                  {"favoriteRestaurants", Json::array({1, 15})},
                                                                  {"banner_lists", seed("banner.json")}});
}

std::shared_ptr<yumbora::HomeViewModel> loadedModel() {
  static const yumbora::RestaurantListModel answer = townAnswer();
  auto model = std::make_shared<yumbora::HomeViewModel>();
  model->applyNearbyRestaurants(answer);
  return model;
}

AnyView homeScreen() {
  auto coordinator = std::make_shared<yumbora::Coordinator>();
  return AnyView(yumbora::HomeContentView("1 High Street, YB1 2AB", loadedModel())).environmentObject(coordinator);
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

void BM_HeadlessHomeFirstRender(benchmark::State& state) {
  const double scale = double(state.range(0));
  std::optional<TestHost> host;
  for (auto _ : state) {
    host.emplace(homeScreen());
    FrameSurface frame;
    drawFrame(*host, frame, scale);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  reportBudget(state);
}

// The same with nothing the painter keeps between frames (shadowed cards' layers and masks): the very first
// frame of a run.
void BM_HeadlessHomeFirstRenderColdPainter(benchmark::State& state) {
  const double scale = double(state.range(0));
  std::optional<TestHost> host;
  for (auto _ : state) {
    ShadowLayerCache::shared().clear();
    ShadowMaskCache::shared().clear();
    ShapeShadowCache::shared().clear();
    host.emplace(homeScreen());
    FrameSurface frame;
    drawFrame(*host, frame, scale);
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  reportBudget(state);
}

template <class Draw>
void scrollHome(benchmark::State& state, Draw draw) {
  TestHost host(homeScreen());
  draw(host);
  const Node* list = host.findIdentifier("home.all");
  if (!list) {
    state.SkipWithError("the home screen shows no restaurants");
    return;
  }
  double step = 40;
  for (auto _ : state) {
    // Down the list and back, a finger's step at a time.
    if (!host.scroll(list, {0, step})) step = -step;
    draw(host);
  }
  reportBudget(state);
}

void BM_HeadlessHomeScrollStep(benchmark::State& state) {
  const double scale = double(state.range(0));
  FrameSurface frame;
  scrollHome(state, [&](const TestHost& host) { drawFrame(host, frame, scale); });
}

void BM_HeadlessHomeScrollStepWholeRepaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  scrollHome(state, [&](const TestHost& host) { drawFrame(host, scale); });
}

// Painting alone, of the laid-out screen: how a frame splits between the tree's update and drawing.
void BM_HeadlessHomeDrawOnly(benchmark::State& state) {
  const double scale = double(state.range(0));
  TestHost host(homeScreen());
  for (auto _ : state) drawFrame(host, scale);
  reportBudget(state);
}

BENCHMARK(BM_HeadlessHomeFirstRender)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHomeFirstRenderColdPainter)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHomeDrawOnly)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHomeScrollStep)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessHomeScrollStepWholeRepaint)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  ResourceCatalog::install();
  benchmark::Initialize(&argc, argv);
  std::printf("Home tab with %zu restaurants; frame budget of a 120 Hz display: %.1f ms\n", kRestaurants,
              kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
