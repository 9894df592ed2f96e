// Frame times of the menu screen of the showcase restaurant (12 categories, 120 dishes), loaded from the
// in-process stand-in and drawn by the Cairo painter at device size and scale 3: one scroll step of the menu
// with its redraw, and the drawing alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Coordinator.h"
#include "network/AppConstants.h"
#include "network/NetworkManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ScriptedPathSource.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/render/CairoPainter.h"
#include "restaurant/RestaurantMenuView.h"
#include "service/Service.h"

namespace {

using namespace platform::ui;

// One frame of a 120 Hz display.
constexpr double kFrameBudgetMs = 1000.0 / 120;

struct MenuBenchWorld {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "yumbora-bench-menu-frame";
  std::unique_ptr<standin::Service> service;
  std::shared_ptr<platform::net::ScriptedPathSource> path = std::make_shared<platform::net::ScriptedPathSource>();

  MenuBenchWorld() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
    platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());
    standin::ServiceOptions options;
    options.dataDir = folder / "service";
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

MenuBenchWorld& world() {
  static MenuBenchWorld built;
  return built;
}

// The menu screen with its answers in; nullptr when it did not load.
std::unique_ptr<TestHost> loadedMenu() {
  world();
  auto coordinator = std::make_shared<yumbora::Coordinator>();
  auto host = std::make_unique<TestHost>(AnyView(yumbora::RestaurantMenuView(9001)).environmentObject(coordinator));
  bool loaded = platform::foundation::RunLoop::main().runUntil(
      [&] {
        host->settle();
        return host->findIdentifier("menuItem.add.90001") != nullptr;
      },
      std::chrono::seconds(30));
  return loaded ? std::move(host) : nullptr;
}

void drawFrame(const TestHost& host, double scale) {
  cairo_surface_t* surface = CairoPainter().render(host.displayList(), scale);
  benchmark::DoNotOptimize(surface);
  cairo_surface_destroy(surface);
}

void reportBudget(benchmark::State& state) {
  state.counters["budget_ms"] = kFrameBudgetMs;
  state.SetLabel("scale " + std::to_string(state.range(0)));
}

void BM_MenuScrollStep(benchmark::State& state) {
  const double scale = double(state.range(0));
  auto host = loadedMenu();
  if (!host) {
    state.SkipWithError("the menu did not load");
    return;
  }
  const Node* inside = host->findIdentifier("menu.name");
  double step = 40;
  for (auto _ : state) {
    // Down the menu and back, a finger's step at a time; the top bar comes and goes on the way.
    if (!host->scroll(inside, {0, step})) step = -step;
    drawFrame(*host, scale);
  }
  reportBudget(state);
}

void BM_MenuDrawOnly(benchmark::State& state) {
  const double scale = double(state.range(0));
  auto host = loadedMenu();
  if (!host) {
    state.SkipWithError("the menu did not load");
    return;
  }
  for (auto _ : state) drawFrame(*host, scale);
  reportBudget(state);
}

BENCHMARK(BM_MenuScrollStep)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuDrawOnly)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  ResourceCatalog::install();
  benchmark::Initialize(&argc, argv);
  std::printf("Menu of 120 dishes in 12 categories; frame budget of a 120 Hz display: %.1f ms\n", kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
