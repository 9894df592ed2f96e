// Start-up of the real program, headless against its embedded stand-in service: the time from starting the
// process to its first drawn frame (it answers its first automation line right after drawing it), and the
// process's peak resident memory over a run that lasts until the sign-in page shows. Goals: under 100 ms with
// existing data, under 150 ms on a fresh data folder. Then one scripted session (sign in as the demo diner,
// home, the showcase restaurant's 120-dish menu, one dish added) reports its peak resident memory; goal:
// under 80 MB. $YUMBORA_BENCH_PROGRAM names another build of the program to measure (a base beside a change).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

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

Child start(const fs::path& folder) {
  const char* path = program();
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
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

void measure(benchmark::State& state, bool firstStart) {
  double peak = 0;
  const fs::path kept = freshFolder();
  if (!firstStart) finish(start(kept));  // the data folder and the service's seed exist already
  for (auto _ : state) {
    const fs::path folder = firstStart ? freshFolder() : kept;
    const auto begun = Clock::now();
    Child child = start(folder);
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

// Sign in as the demo diner, skip the introduction, give the home postcode, open the showcase menu from
// home and add its first dish.
bool runSession(const Child& child) {
  return waitFor(child, "SignInView") && typeInto(child, "signin.email", "diner@yumbora.test") &&
         typeInto(child, "signin.password", "demo-diner-1") && tap(child, "signin.signIn") &&
         // The sign-in page has a "Skip" of its own: the introduction's is tapped once the introduction shows.
         waitFor(child, "IntroView") && taken(child, R"({"command":"tap","text":"Skip"})") &&
         waitFor(child, "PostcodeView") && tap(child, "postcode.manual") && waitFor(child, "SearchPostcodeView") &&
         typeInto(child, "searchPostcode.field", "YB1 2AB") && tap(child, "searchPostcode.confirm") &&
         waitFor(child, "restaurant.card.9001") && tap(child, "restaurant.card.9001") &&
         waitFor(child, "menuItem.add.90001") &&
         // The first row scrolled clear of the menu's top bar.
         ask(child, R"({"command":"scroll","identifier":"menu.name","dy":250})") &&
         ask(child, R"({"command":"settle"})") && tap(child, "menuItem.add.90001") && waitFor(child, "menu.basket");
}

void BM_ScriptedSessionPeakMemory(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const fs::path folder = freshFolder();
    Child child = start(folder);
    if (child.pid < 0 || !runSession(child)) {
      finish(child);
      fs::remove_all(folder);
      state.SkipWithError("the scripted session did not reach the basket");
      break;
    }
    peak = std::max(peak, finish(child));
    fs::remove_all(folder);
  }
  state.counters["peak_rss_MB"] = peak;
}

BENCHMARK(BM_FirstFrameOnAFreshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameOnAnExistingDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScriptedSessionPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
