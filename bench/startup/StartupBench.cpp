// Start-up of the real program, headless against its embedded stand-in service: the time from starting the
// process to its first drawn frame (it answers its first automation line right after drawing it), and the
// process's peak resident memory over a run that lasts until the sign-in page shows. Goals: under 100 ms with
// existing data, under 150 ms on a fresh data folder. Then the whole session of a diner (sign-in, home, the
// 120-dish menu scrolled to its end, a dish with add-ons, the basket, checkout, a cash order, tracking, my
// orders, a receipt, a 300-message chat, the notifications centre) reports each stage's resident memory and
// the peak; goal: under 80 MB. Home, the menu scrolled to its end and home again report what leaving the menu
// gave back; goal: home again within 5 MB of the first home. Both run the app alone, against a stand-in apart
// in the bench's own process as a diner's app meets its service (argument 1), and the app with its embedded
// stand-in (argument 0). Under a display (xvfb-run -a) the same start in a window times the first painted
// frame; goal: under 100 ms and 60 MB resident. $YUMBORA_BENCH_PROGRAM names another build of the program to
// measure (a base beside a change).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchSeed.h"
#include "bench/support/PipedChild.h"
#include "platform/foundation/Json.h"
#include "service/Service.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using Child = yumbora::bench::PipedChild;

const char* program() {
  const char* other = std::getenv("YUMBORA_BENCH_PROGRAM");
  return other && *other ? other : YUMBORA_APP_PROGRAM;
}

// Headless unless `windowed`: then in a window on the display the bench was started under. Against the embedded
// stand-in unless `service` names one apart, which then stands in for every outside service too.
Child start(const fs::path& folder, bool windowed = false, const std::string& service = {}) {
  const char* path = program();
  std::vector<std::string> arguments = {path};
  if (!windowed) arguments.push_back("--headless");
  for (const char* flag : {"--automation", "--data-dir", folder.c_str()}) arguments.push_back(flag);
  if (!service.empty())
    for (const char* flag : {"--service", "--payment-service", "--push-service", "--remote-config", "--store-lookup",
                             "--sign-in-service", "--geocoder"})
      arguments.insert(arguments.end(), {flag, service});
  return yumbora::bench::startPiped(std::move(arguments), /*quietErrors=*/true);
}

// Sends one line and waits for one answer line; true when an answer came and it did not say "ok":false.
std::optional<std::string> answerTo(const Child& child, const std::string& line) {
  const std::string withBreak = line + "\n";
  if (write(child.input, withBreak.data(), withBreak.size()) != ssize_t(withBreak.size())) return std::nullopt;
  std::string answer;
  char c = 0;
  while (read(child.output, &c, 1) == 1) {
    if (c == '\n') return answer;
    answer += c;
  }
  return std::nullopt;
}
bool ask(const Child& child, const std::string& line) {
  auto answer = answerTo(child, line);
  return answer && answer->find(R"("ok":false)") == std::string::npos;
}
// A tap some view took.
bool taken(const Child& child, const std::string& line) {
  auto answer = answerTo(child, line);
  return answer && answer->find(R"("handled":true)") != std::string::npos;
}

bool waitFor(const Child& child, const std::string& identifier) {
  return ask(child, R"({"command":"wait","identifier":")" + identifier + R"(","timeout":30})");
}
bool tap(const Child& child, const std::string& identifier) {
  return taken(child, R"({"command":"tap","identifier":")" + identifier + R"("})");
}
// Focuses a field, types, and touches outside so the keyboard goes away.
bool typeInto(const Child& child, const std::string& identifier, const std::string& text) {
  bool typed = tap(child, identifier) && ask(child, R"({"command":"type","text":")" + text + R"("})");
  ask(child, R"({"command":"tap","x":4,"y":60})");
  return typed;
}

// Quits the child and returns its peak resident memory in megabytes.
double finish(const Child& child) {
  ask(child, R"({"command":"quit"})");
  close(child.input);
  close(child.output);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  return usage.ru_maxrss / 1024.0;
}

fs::path freshFolder() {
  std::random_device random;
  auto folder = fs::temp_directory_path() / ("yumbora-startup-" + std::to_string(random()));
  fs::create_directories(folder);
  return folder;
}

void measure(benchmark::State& state, bool firstStart, bool windowed = false) {
  if (windowed && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run the bench under xvfb-run -a for the windowed start");
    return;
  }
  double peak = 0;
  const fs::path kept = freshFolder();
  if (!firstStart) finish(start(kept));  // the data folder and the service's seed exist already
  for (auto _ : state) {
    const fs::path folder = firstStart ? freshFolder() : kept;
    const auto begun = Clock::now();
    Child child = start(folder, windowed);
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

void BM_FirstFrameOnAFreshDataFolder(benchmark::State& state) { measure(state, true); }
void BM_FirstFrameOnAnExistingDataFolder(benchmark::State& state) { measure(state, false); }
// The window's first frame is painted into its surface and shown before the first automation line is read.
void BM_WindowFirstPaintedFrameOnAnExistingDataFolder(benchmark::State& state) { measure(state, false, true); }

// The resident memory of the child now and at its peak so far, in megabytes.
struct Resident {
  double now = 0;
  double peak = 0;
  // Of `now`, the private pages (the heap, pixels) and the pages of mapped files (code, fonts) it has touched.
  double anonymous = 0;
  double files = 0;
};
Resident residentOf(const Child& child) {
  std::ifstream status("/proc/" + std::to_string(child.pid) + "/status");
  Resident resident;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) resident.now = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) resident.peak = std::stod(line.substr(6)) / 1024;
    if (line.rfind("RssAnon:", 0) == 0) resident.anonymous = std::stod(line.substr(8)) / 1024;
    if (line.rfind("RssFile:", 0) == 0) resident.files = std::stod(line.substr(8)) / 1024;
  }
  return resident;
}

bool waitForText(const Child& child, const std::string& text) {
  return ask(child, R"({"command":"wait","text":")" + text + R"(","timeout":30})");
}
bool waitGone(const Child& child, const std::string& identifier) {
  return ask(child, R"({"command":"wait","identifier":")" + identifier + R"(","gone":true,"timeout":30})");
}
bool settle(const Child& child) { return ask(child, R"({"command":"settle"})"); }
// Scrolls the list holding `identifier` by `dy` a step until it moves no further.
bool scrollToTheEnd(const Child& child, const std::string& identifier, int dy) {
  const std::string line =
      R"({"command":"scroll","identifier":")" + identifier + R"(","dy":)" + std::to_string(dy) + "}";
  for (int steps = 0; steps < 2000; ++steps) {
    auto answer = answerTo(child, line);
    if (!answer || answer->find(R"("ok":false)") != std::string::npos) return false;
    if (answer->find(R"("moved":false)") != std::string::npos) return settle(child);
  }
  return false;
}
// Scrolls the list holding `inside` until the element `identifier` stands clear of the screen's bars (rows are
// built as they come near the view, so one far away is found by scrolling on).
bool reveal(const Child& child, const std::string& identifier, const std::string& inside) {
  using platform::foundation::Json;
  constexpr double kWindowHeight = 844;
  auto scroll = [&](double dy, bool& moved) {
    auto answer = answerTo(child, R"({"command":"scroll","identifier":")" + inside + R"(","dy":)" +
                                      std::to_string(static_cast<int>(dy)) + "}");
    moved = answer && answer->find(R"("moved":true)") != std::string::npos;
    return answer && answer->find(R"("ok":false)") == std::string::npos;
  };
  bool moved = true;
  for (int step = 0; step < 40; ++step) {
    if (!settle(child)) return false;
    auto answer = answerTo(child, R"({"command":"find","identifier":")" + identifier + R"("})");
    const Json found = answer ? Json::parse(*answer, nullptr, false) : Json();
    if (!found.is_object() || found.value("found", false) != true) {
      if (!scroll(250, moved)) return false;
      continue;
    }
    const Json& frame = found["frame"];
    const double top = frame.value("y", 0.0), height = frame.value("height", 0.0);
    const double middle = top + height / 2;
    if (middle > 250 && middle < 520) return true;
    if (!scroll(middle - 400, moved)) return false;
    if (!moved) return top >= 0 && top + height <= kWindowHeight;
  }
  return false;
}

bool openPage(const Child& child, const std::string& page) {
  return ask(child, R"({"command":"open-page","page":")" + page + R"("})");
}

// Sign in as the demo diner, skip the introduction, give the home postcode: home.
bool signInToHome(const Child& child) {
  return waitFor(child, "SignInView") && typeInto(child, "signin.email", "diner@yumbora.test") &&
         typeInto(child, "signin.password", "demo-diner-1") && tap(child, "signin.signIn") &&
         // The sign-in page has a "Skip" of its own: the introduction's is tapped once the introduction shows.
         waitFor(child, "IntroView") && taken(child, R"({"command":"tap","text":"Skip"})") &&
         waitFor(child, "PostcodeView") && tap(child, "postcode.manual") && waitFor(child, "SearchPostcodeView") &&
         // A touch outside the postcode's field would land on the page's back button.
         tap(child, "searchPostcode.field") && ask(child, R"({"command":"type","text":"YB1 2AB"})") &&
         tap(child, "searchPostcode.confirm") && waitFor(child, "restaurant.card.9001");
}

// The showcase menu from home, scrolled down to its end.
bool menuScrolledToItsEnd(const Child& child) {
  return settle(child) && tap(child, "restaurant.card.9001") && waitFor(child, "menuItem.add.90001") &&
         scrollToTheEnd(child, "menu.name", 400);
}

// Back at its top, three onion bhajis and a chicken pakora with BBQ sauce through the add-ons sheet, each dish
// tapped once it stands clear of the menu's top bar and its dock.
bool itemWithAddOns(const Child& child) {
  return scrollToTheEnd(child, "menu.name", -400) && reveal(child, "menuItem.add.90001", "menu.name") &&
         tap(child, "menuItem.add.90001") && waitFor(child, "menu.basket") && tap(child, "menuItem.plus.90001") &&
         waitForText(child, "2") && tap(child, "menuItem.plus.90001") && waitForText(child, "\u00a3 11.85") &&
         reveal(child, "menuItem.add.90003", "menu.name") && tap(child, "menuItem.add.90003") &&
         waitFor(child, "addons.add") && waitGone(child, "addons.loading") && tap(child, "addons.choice.900001") &&
         tap(child, "addons.add") && waitGone(child, "AddonsSheetView") && waitForText(child, "\u00a3 16.85");
}

bool basket(const Child& child) { return settle(child) && tap(child, "menu.basket") && waitFor(child, "tblCart"); }

// The checkout delivers to the diner's saved home address (the postcode given at sign-in names no address)
// and is paid in cash.
bool checkoutInCash(const Child& child) {
  return waitFor(child, "btnCheckout") && settle(child) && tap(child, "btnCheckout") &&
         waitFor(child, "btnPlaceOrder") && settle(child) && tap(child, "btnDeliveryAddress") &&
         waitFor(child, "suggestion.1") && tap(child, "suggestion.1") &&
         (waitGone(child, "DeliveryAddressView") ||
          (tap(child, "deliveryAddress.confirm") && waitGone(child, "DeliveryAddressView"))) &&
         settle(child) && tap(child, "btnPaymentMethod") && waitFor(child, "PaymentMethodBottomSheetView") &&
         tap(child, "paymentMethod.Cash") && tap(child, "paymentMethod.confirm") &&
         waitGone(child, "PaymentMethodBottomSheetView");
}

bool cashOrder(const Child& child) {
  return settle(child) && tap(child, "btnPlaceOrder") && waitForText(child, "Order Completed");
}

bool tracking(const Child& child) {
  return settle(child) && tap(child, "btnTrackOrder") && waitFor(child, "OrderTrakingView");
}

bool myOrders(const Child& child) {
  return openPage(child, "myorder") && waitFor(child, "MyOrderView") &&
         taken(child, R"({"command":"tap","text":"Completed"})") && waitFor(child, "pastCard.5045");
}

bool receipt(const Child& child) {
  return settle(child) && tap(child, "pastCard.5045") && waitFor(child, "DineReceiptView") &&
         waitFor(child, "receipt.row.Total");
}

// The order-help chat with Spice Route, opened by its push, at its newest message.
bool longChat(const Child& child, int messages) {
  return ask(child,
             R"({"command":"push","tap":true,"payload":{"data":{"order_id":"5046","type":"restaurantchat","restaurant_id":"13"}}})") &&
         waitFor(child, "ChatVC") && waitForText(child, "We are on it, message " + std::to_string(messages));
}

bool notificationsCentre(const Child& child) {
  return openPage(child, "notificationView") && waitForText(child, "Recent");
}

struct Stage {
  const char* name;
  std::function<bool(const Child&)> run;
};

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

// The benches' argument: 1 runs the stand-in apart (the app alone is measured), 0 embedded in the app.
bool standInApart(const benchmark::State& state) { return state.range(0) == 1; }

void BM_WholeSessionMemory(benchmark::State& state) {
  const std::vector<Stage> stages = {
      {"home", signInToHome},
      {"menu_end", menuScrolledToItsEnd},
      {"add_ons", itemWithAddOns},
      {"basket", basket},
      {"checkout", checkoutInCash},
      {"cash_order", cashOrder},
      {"tracking", tracking},
      {"my_orders", myOrders},
      {"receipt", receipt},
      {"chat_300", [](const Child& child) { return longChat(child, kSessionChatMessages); }},
      {"notifications", notificationsCentre},
  };
  const fs::path seed = yumbora::bench::writeSeed(freshFolder(), {.chatMessages = kSessionChatMessages});
  std::map<std::string, double> atStage;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = freshFolder();
    std::unique_ptr<standin::Service> service;
    if (standInApart(state))
      service = serviceApart(folder / "apart", seed);
    else
      yumbora::bench::seedProgramData(folder, seed);
    state.ResumeTiming();
    Child child = start(folder, false, service ? service->baseUrl() : std::string());
    const char* stoppedAt = nullptr;
    for (const auto& stage : stages) {
      if (child.pid < 0 || !stage.run(child)) {
        stoppedAt = stage.name;
        break;
      }
      const Resident resident = residentOf(child);
      atStage[stage.name] = std::max(atStage[stage.name], resident.now);
    }
    peak = std::max(peak, finish(child));
    service.reset();
    fs::remove_all(folder);
    if (stoppedAt) {
      state.SkipWithError((std::string("the session stopped at ") + stoppedAt).c_str());
      break;
    }
  }
  fs::remove_all(seed);
  for (const auto& [name, megabytes] : atStage) state.counters[name + "_MB"] = megabytes;
  state.counters["peak_rss_MB"] = peak;
  state.SetLabel(standInApart(state) ? "the app alone, its stand-in apart" : "the app with its embedded stand-in");
}

// The screen painted as a window paints it, once its pictures are in (a shot at the window's scale into `folder`),
// and the app settled after: what painting keeps (shadows, glyphs, the pictures as drawn) counts as a diner's app
// holds it, and no picture is still on its way when the memory is read.
bool paintedAndSettled(const Child& child, const fs::path& folder) {
  return ask(child, R"({"command":"png","path":")" + (folder / "reading.png").string() + R"("})") && settle(child);
}

// Home, the showcase menu scrolled to its end, and home again, each read painted and settled: what leaving the
// menu gave back.
void BM_MemoryGivenBackLeavingTheMenu(benchmark::State& state) {
  Resident firstHome, menu, homeAgain;
  for (auto _ : state) {
    const fs::path folder = freshFolder();
    auto service = standInApart(state) ? serviceApart(folder / "apart") : nullptr;
    Child child = start(folder, false, service ? service->baseUrl() : std::string());
    const bool reached = child.pid >= 0 && signInToHome(child) && paintedAndSettled(child, folder);
    firstHome = residentOf(child);
    const bool scrolled = reached && menuScrolledToItsEnd(child) && paintedAndSettled(child, folder);
    menu = residentOf(child);
    const bool back = scrolled && tap(child, "menu.topBar.back") && waitGone(child, "RestaurantMenuView") &&
                      waitFor(child, "restaurant.card.9001") && paintedAndSettled(child, folder);
    homeAgain = residentOf(child);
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
  state.SetLabel(standInApart(state) ? "the app alone, its stand-in apart" : "the app with its embedded stand-in");
}

BENCHMARK(BM_FirstFrameOnAFreshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameOnAnExistingDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowFirstPaintedFrameOnAnExistingDataFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// One session a repetition, five of them: the medians are the figures.
void fiveSessionsEach(benchmark::internal::Benchmark* bench) {
  bench->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_WholeSessionMemory)->Apply(fiveSessionsEach);
BENCHMARK(BM_MemoryGivenBackLeavingTheMenu)->Apply(fiveSessionsEach);

}  // namespace

BENCHMARK_MAIN();
