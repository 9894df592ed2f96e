// Frame times of the menu screen of the showcase restaurant (12 categories, 120 dishes, and the same menu ten
// times over: 1,200 dishes), loaded from the in-process stand-in and drawn by the Cairo painter at device size
// and scale 3: opening the menu to its first frame with dishes, one scroll step of the menu with its redraw into
// the window's kept frame surface (and into a fresh surface painted whole, as hosts once did), and the drawing
// alone. The previous host's teardown is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

#include "app/Coordinator.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "platform/ui/render/FrameSurface.h"
#include "restaurant/RestaurantMenuView.h"
#include "service/Service.h"

namespace {

using namespace platform::ui;

// One frame of a 120 Hz display.
constexpr double kFrameBudgetMs = 1000.0 / 120;

constexpr std::int64_t kShowcaseRestaurant = 9001;

// A seed folder like the source tree's whose showcase restaurant has its menu `copies` times over, each copy's
// dishes with ids of their own in the same categories.
std::filesystem::path seedWithMenuCopies(const std::filesystem::path& folder, int copies) {
  namespace fs = std::filesystem;
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(YUMBORA_SEED_DIR))
    if (entry.path().filename() != "showcase_menus.json")
      fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
  std::ifstream file(fs::path(YUMBORA_SEED_DIR) / "showcase_menus.json");
  std::stringstream text;
  text << file.rdbuf();
  auto seed = platform::foundation::Json::parse(text.str());
  auto dishes = platform::foundation::Json::array();
  for (const auto& dish : seed["menu"]) {
    dishes.push_back(dish);
    if (dish["restaurant_id"] != kShowcaseRestaurant) continue;
    for (int copy = 1; copy < copies; ++copy) {
      auto again = dish;
      again["id"] = dish["id"].get<std::int64_t>() + copy * 1000000;
      again["menu_id"] = again["id"];
      dishes.push_back(again);
    }
  }
  seed["menu"] = dishes;
  std::ofstream(folder / "showcase_menus.json") << seed.dump();
  return folder;
}

// The stand-in and the app's network layer, for a showcase menu `copies` times over; one at a time.
struct MenuBenchWorld {
  std::filesystem::path folder;
  std::unique_ptr<standin::Service> service;
  std::shared_ptr<platform::net::ScriptedPathSource> path = std::make_shared<platform::net::ScriptedPathSource>();

  explicit MenuBenchWorld(int copies)
      : folder(std::filesystem::temp_directory_path() / ("yumbora-bench-menu-frame-" + std::to_string(copies))) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    standin::ServiceOptions options;
    options.dataDir = folder / "service";
    options.seedDir = seedWithMenuCopies(folder / "seed", copies);
    options.passwordIterations = 1000;
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
    yumbora::AppConstants::setServiceRoot(service->baseUrl());
    yumbora::NetworkManager::replaceShared(std::make_unique<yumbora::NetworkManager>(path));
    yumbora::NetworkManager::shared().startMonitoring();
    path->deliver(platform::net::PathStatus::satisfied);
    platform::foundation::RunLoop::main().runUntil([] { return yumbora::NetworkManager::shared().isSatisfied(); },
                                                   std::chrono::seconds(10));
  }
};

// The world of the benchmark's dish count (its second argument), made when the count changes.
void useWorld(const benchmark::State& state) {
  static std::unique_ptr<MenuBenchWorld> current;
  static int copies = 0;
  const int wanted = int(state.range(1) / 120);
  if (current && copies == wanted) return;
  current.reset();
  current = std::make_unique<MenuBenchWorld>(wanted);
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
  state.SetLabel("scale " + std::to_string(state.range(0)) + ", " + std::to_string(state.range(1)) + " dishes");
}

// From the screen's first value to its first frame showing dishes (pictures still loading): the layout of
// that frame, then a whole painting of the screen as it settled.
void BM_MenuOpen(benchmark::State& state) {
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

template <class Draw>
void scrollMenu(benchmark::State& state, Draw draw) {
  useWorld(state);
  auto host = loadedMenu();
  if (!host) {
    state.SkipWithError("the menu did not load");
    return;
  }
  draw(*host);
  const Node* inside = host->findIdentifier("menu.name");
  double step = 40;
  for (auto _ : state) {
    // Down the menu and back, a finger's step at a time; the top bar comes and goes on the way.
    if (!host->scroll(inside, {0, step})) step = -step;
    draw(*host);
  }
  reportBudget(state);
}

void BM_MenuScrollStep(benchmark::State& state) {
  const double scale = double(state.range(0));
  FrameSurface frame;
  scrollMenu(state, [&](const TestHost& host) { drawFrame(host, frame, scale); });
}

void BM_MenuScrollStepWholeRepaint(benchmark::State& state) {
  const double scale = double(state.range(0));
  scrollMenu(state, [&](const TestHost& host) { drawFrame(host, scale); });
}

// Down a menu just opened, a finger's step at a time to its end, on a fresh menu each time: every step builds
// the rows that come near the visible area. Reports the slowest step too.
void BM_MenuScrollStepBuildingRows(benchmark::State& state) {
  useWorld(state);
  const double scale = double(state.range(0));
  std::unique_ptr<TestHost> host;
  std::optional<FrameSurface> frame;
  const Node* inside = nullptr;
  double slowest = 0;
  for (auto _ : state) {
    if (!host) {
      host = loadedMenu();
      if (!host) {
        state.SkipWithError("the menu did not load");
        return;
      }
      frame.emplace();
      drawFrame(*host, *frame, scale);
      inside = host->findIdentifier("menu.name");
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const bool moved = host->scroll(inside, {0, 40});
    drawFrame(*host, *frame, scale);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    slowest = std::max(slowest, seconds);
    if (!moved) host.reset();
  }
  state.counters["slowest_ms"] = slowest * 1e3;
  reportBudget(state);
}

void BM_MenuDrawOnly(benchmark::State& state) {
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
BENCHMARK(BM_MenuOpen)->Args({3, 120})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStep)->Args({3, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStepWholeRepaint)->Args({3, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStepBuildingRows)->Args({3, 120})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuDrawOnly)->Args({3, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuOpen)->Args({3, 1200})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStep)->Args({3, 1200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStepWholeRepaint)->Args({3, 1200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScrollStepBuildingRows)->Args({3, 1200})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuDrawOnly)->Args({3, 1200})->Unit(benchmark::kMillisecond);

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
