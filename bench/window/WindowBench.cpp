// The app as a diner runs it (`make run`): the real program in a window on the bench's display, against its
// embedded stand-in, every screen reached by a diner's taps, scrolled a wheel's notch (40 pt) a step. Run it under
// a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/window/bench_window. Each reports wall
// time beside the CPU time of the app's main thread (where it lays out, paints and presents), so a loaded machine
// cannot hide a gap behind the other; a step is timed from the scroll to the window presenting its frame.
// - The whole session (as bench_startup's headless one: sign-in, home, the 120-dish menu scrolled to its end, a
//   dish with add-ons, the basket, checkout, a cash order, tracking, my orders, a receipt, a 300-message chat,
//   the notifications centre): each stage's resident memory and main-thread CPU time, the peak, and the menu's
//   steps. Goal: peak under 80 MB.
// - The order-help chat of 300 and 3,000 more messages, opened by the Help button of its order's tracking page
//   (itself opened by the order's push), to the newest message presented, then scrolled up to its first. Goals:
//   the 3,000-message chat opens in under 150 ms of main-thread CPU time; every step under 8.3 ms.
// - The showcase menu of 120 and 1,200 dishes, opened by its card at home, scrolled down to its end and back up.
//   Goal: step p99 under 8.3 ms.
// $YUMBORA_BENCH_PROGRAM names another build of the program to measure (a base beside a change).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchSeed.h"
#include "bench/support/DinerSteps.h"
#include "bench/support/DrivenApp.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/ProcessTime.h"
#include "bench/support/StepCosts.h"

namespace {

namespace fs = std::filesystem;
using namespace yumbora::bench;

// A wheel's notch.
constexpr int kNotch = 40;

// The app in a window with its embedded stand-in, seeded from `seed` in a fresh data folder; removed as it goes.
struct WindowedApp {
  fs::path folder = freshFolder("yumbora-window-");
  Child child;

  explicit WindowedApp(const fs::path& seed) {
    seedProgramData(folder, seed);
    child = startApp({.dataFolder = folder, .windowed = true});
  }
  ~WindowedApp() {
    finish(child);
    fs::remove_all(folder);
  }
  // Quits it: its peak resident memory in megabytes.
  double quit() { return finish(child); }
};

bool hasDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("no display: run the bench under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
  return false;
}

// A list's visible part, where the wheel turns: the middle of the window, below the screens' top bars.
constexpr int kListX = 195, kListY = 420;

// One notch over the list, timed until the window presented it (on the main loop's turn after the scroll): whether
// it moved (its cost then joins `steps`), nothing when a line failed. No element is looked for, so the step costs
// what a wheel's does.
std::optional<bool> step(const Child& child, int dy, StepSpread& steps) {
  const CostMeter meter(child.pid);
  const auto moved = scrollAt(child, kListX, kListY, dy);
  if (!moved || !nextTurn(child)) return std::nullopt;
  if (*moved) steps.add(meter.cost());
  return moved;
}

// Notch by notch until the list moves no further.
bool scrollThrough(const Child& child, int dy, StepSpread& steps) {
  for (int count = 0; count < 100000; ++count) {
    const auto moved = step(child, dy, steps);
    if (!moved) return false;
    if (!*moved) return true;
  }
  return false;
}

// The window presented what the last line drew, and shows `screen`.
bool presented(const Child& child, const std::string& screen) { return nextTurn(child) && waitFor(child, screen, 5); }

// The median of each counter over repetitions is Google Benchmark's; the label says what was measured.
void oneRunEach(benchmark::internal::Benchmark* bench, int repetitions) {
  bench->Unit(benchmark::kMillisecond)->Iterations(1);
  if (repetitions > 1) bench->Repetitions(repetitions)->ReportAggregatesOnly(true);
}

// --- the whole session ---

constexpr int kSessionChatMessages = 300;

void BM_WindowEmbeddedWholeSession(benchmark::State& state) {
  if (!hasDisplay(state)) return;
  StepSpread menuSteps;
  const auto stages = wholeSession(kSessionChatMessages, [&menuSteps](const Child& child) {
    return openShowcaseMenu(child) && scrollThrough(child, kNotch, menuSteps) && settle(child);
  });
  const fs::path seed = writeSeed(freshFolder("yumbora-window-seed-"), {.chatMessages = kSessionChatMessages});
  std::map<std::string, double> residentAt, cpuIn;
  double peak = 0;
  Cost session;
  for (auto _ : state) {
    WindowedApp app(seed);
    const std::string* stoppedAt = nullptr;
    const CostMeter whole(app.child.pid);
    for (const auto& stage : stages) {
      const CostMeter meter(app.child.pid);
      if (app.child.pid < 0 || !stage.run(app.child)) {
        stoppedAt = &stage.name;
        break;
      }
      cpuIn[stage.name] = meter.cost().cpuSeconds;
      residentAt[stage.name] = residentOf(app.child.pid).now;
    }
    session = whole.cost();
    state.counters["process_cpu_s"] = processCpuSeconds(app.child.pid);
    peak = app.quit();
    if (stoppedAt) {
      state.SkipWithError(("the session stopped at " + *stoppedAt).c_str());
      break;
    }
  }
  fs::remove_all(seed);
  for (const auto& [name, megabytes] : residentAt) state.counters[name + "_MB"] = megabytes;
  for (const auto& [name, seconds] : cpuIn) state.counters[name + "_cpu_ms"] = seconds * 1e3;
  state.counters["peak_rss_MB"] = peak;
  reportCost(state, "session", session);
  reportSteps(state, "menu_step", menuSteps);
  state.SetLabel("window, embedded stand-in, by taps; goal: peak under 80 MB");
}

// --- the chat opened by the tracking page's Help ---

void BM_WindowEmbeddedChatOpenedByTrackingsHelp(benchmark::State& state) {
  if (!hasDisplay(state)) return;
  const int messages = int(state.range(0));
  const fs::path seed = writeSeed(freshFolder("yumbora-window-seed-"), {.chatMessages = messages});
  Cost open, settled;
  StepSpread steps;
  double added = 0, peak = 0;
  for (auto _ : state) {
    WindowedApp app(seed);
    const Child& child = app.child;
    if (child.pid < 0 || !signInToHome(child) || !trackingOfTheChatsOrder(child)) {
      state.SkipWithError("the order's tracking page did not show");
      break;
    }
    const double before = residentOf(child.pid).now;
    const CostMeter opening(child.pid);
    if (!tap(child, "tracking.help") || !waitForText(child, newestChatMessage(messages), 60) ||
        !presented(child, "ChatVC")) {
      state.SkipWithError("the chat did not open at its newest message");
      break;
    }
    open = opening.cost();
    // What the open left to do: pictures, the answers' rest, the first poll's own.
    settle(child);
    settled = opening.cost();
    steps = {};
    if (!scrollThrough(child, -kNotch, steps)) {
      state.SkipWithError("the chat did not scroll");
      break;
    }
    added = residentOf(child.pid).now - before;
    peak = app.quit();
  }
  fs::remove_all(seed);
  reportCost(state, "open", open);
  reportCost(state, "open_settled", settled);
  reportSteps(state, "step", steps);
  state.counters["added_MB"] = added;
  state.counters["peak_rss_MB"] = peak;
  state.SetLabel(std::to_string(messages) +
                 " more messages; window, embedded stand-in, by the tracking page's tap, up from the newest; goals: "
                 "open under 150 ms CPU, every step under 8.3 ms");
}

// --- the menu ---

void BM_WindowEmbeddedMenuScrolled(benchmark::State& state) {
  if (!hasDisplay(state)) return;
  const int dishes = int(state.range(0));
  const fs::path seed = writeSeed(freshFolder("yumbora-window-seed-"), {.menuCopies = dishes / 120});
  Cost open;
  StepSpread steps;
  double peak = 0;
  for (auto _ : state) {
    WindowedApp app(seed);
    const Child& child = app.child;
    if (child.pid < 0 || !signInToHome(child) || !settle(child)) {
      state.SkipWithError("home did not show");
      break;
    }
    const CostMeter opening(child.pid);
    if (!tap(child, "restaurant.card.9001") || !waitFor(child, "menuItem.add.90001") ||
        !presented(child, "RestaurantMenuView")) {
      state.SkipWithError("the menu did not open");
      break;
    }
    open = opening.cost();
    settle(child);
    steps = {};
    if (!scrollThrough(child, kNotch, steps) || !scrollThrough(child, -kNotch, steps)) {
      state.SkipWithError("the menu did not scroll");
      break;
    }
    peak = app.quit();
  }
  fs::remove_all(seed);
  reportCost(state, "open", open);
  reportSteps(state, "step", steps);
  state.counters["peak_rss_MB"] = peak;
  state.SetLabel(std::to_string(dishes) +
                 " dishes; window, embedded stand-in, by its card's tap, down to its end and back; goal: step p99 "
                 "under 8.3 ms");
}

BENCHMARK(BM_WindowEmbeddedWholeSession)->Apply([](auto* bench) { oneRunEach(bench, 3); });
BENCHMARK(BM_WindowEmbeddedChatOpenedByTrackingsHelp)->Arg(300)->Apply([](auto* bench) { oneRunEach(bench, 3); });
BENCHMARK(BM_WindowEmbeddedChatOpenedByTrackingsHelp)->Arg(3000)->Apply([](auto* bench) { oneRunEach(bench, 1); });
BENCHMARK(BM_WindowEmbeddedMenuScrolled)->Arg(120)->Apply([](auto* bench) { oneRunEach(bench, 3); });
BENCHMARK(BM_WindowEmbeddedMenuScrolled)->Arg(1200)->Apply([](auto* bench) { oneRunEach(bench, 1); });

}  // namespace

BENCHMARK_MAIN();
