// Start-up of the real program, headless against its embedded stand-in service: the time from starting the
// process to its first drawn frame (it answers its first automation line right after drawing it), and the
// process's peak resident memory over a run that lasts until the sign-in page shows. Goals: under 100 ms with
// existing data, under 150 ms on a fresh data folder. Then the whole session of a diner (sign-in, home, the
// 120-dish menu scrolled to its end, a dish with add-ons, the basket, checkout, a cash order, tracking, my
// orders, a receipt, a 300-message chat, the notifications centre) reports each stage's resident memory and
// the peak; goal: under 80 MB. Home, the menu scrolled to its end and home again report what leaving the menu
// gave back; goal: home again within 5 MB of the first home. Under a display (xvfb-run -a) the same start in a window
// times the first painted frame; goal: under 100 ms and 60 MB resident. $YUMBORA_BENCH_PROGRAM names another build of
// the program to measure (a base beside a change).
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
#include "platform/foundation/Json.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
};

const char* program() {
  const char* other = std::getenv("YUMBORA_BENCH_PROGRAM");
  return other && *other ? other : YUMBORA_APP_PROGRAM;
}

// Headless unless `windowed`: then in a window on the display the bench was started under.
Child start(const fs::path& folder, bool windowed = false) {
  const char* path = program();
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    if (windowed)
      execl(path, path, "--automation", "--data-dir", folder.c_str(), nullptr);
    else
      execl(path, path, "--headless", "--automation", "--data-dir", folder.c_str(), nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  return {pid, toChild[1], fromChild[0]};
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
};
Resident residentOf(const Child& child) {
  std::ifstream status("/proc/" + std::to_string(child.pid) + "/status");
  Resident resident;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) resident.now = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmHWM:", 0) == 0) resident.peak = std::stod(line.substr(6)) / 1024;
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
         typeInto(child, "searchPostcode.field", "YB1 2AB") && tap(child, "searchPostcode.confirm") &&
         waitFor(child, "restaurant.card.9001");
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
    yumbora::bench::seedProgramData(folder, seed);
    state.ResumeTiming();
    Child child = start(folder);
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
    fs::remove_all(folder);
    if (stoppedAt) {
      state.SkipWithError((std::string("the session stopped at ") + stoppedAt).c_str());
      break;
    }
  }
  fs::remove_all(seed);
  for (const auto& [name, megabytes] : atStage) state.counters[name + "_MB"] = megabytes;
  state.counters["peak_rss_MB"] = peak;
}

// Home, the showcase menu scrolled to its end, and home again: what leaving the menu gave back.
void BM_MemoryGivenBackLeavingTheMenu(benchmark::State& state) {
  double firstHome = 0, menu = 0, homeAgain = 0;
  for (auto _ : state) {
    const fs::path folder = freshFolder();
    Child child = start(folder);
    const bool reached = child.pid >= 0 && signInToHome(child) && settle(child);
    firstHome = residentOf(child).now;
    const bool scrolled = reached && menuScrolledToItsEnd(child);
    menu = residentOf(child).now;
    const bool back = scrolled && tap(child, "menu.topBar.back") && waitGone(child, "RestaurantMenuView") &&
                      waitFor(child, "restaurant.card.9001") && settle(child);
    homeAgain = residentOf(child).now;
    finish(child);
    fs::remove_all(folder);
    if (!back) {
      state.SkipWithError(!reached    ? "home did not show"
                          : !scrolled ? "the menu did not scroll"
                                      : "home did not come back");
      break;
    }
  }
  state.counters["home_MB"] = firstHome;
  state.counters["menu_end_MB"] = menu;
  state.counters["home_again_MB"] = homeAgain;
  state.counters["kept_MB"] = homeAgain - firstHome;
}

BENCHMARK(BM_FirstFrameOnAFreshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameOnAnExistingDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WindowFirstPaintedFrameOnAnExistingDataFolder)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_WholeSessionMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoryGivenBackLeavingTheMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
