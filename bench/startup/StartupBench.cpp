// Start-up of the real program, headless against its embedded stand-in service: the time from starting the
// process to its first drawn frame (it answers its first automation line right after drawing it), and the
// process's peak resident memory over a run that lasts past the splash. Goal: under 150 ms and 60 MB.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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

Child start(const fs::path& folder) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execl(YUMBORA_APP_PROGRAM, YUMBORA_APP_PROGRAM, "--headless", "--automation", "--data-dir", folder.c_str(),
          nullptr);
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  return {pid, toChild[1], fromChild[0]};
}

// Sends one line and waits for one answer line.
bool ask(const Child& child, const std::string& line) {
  const std::string withBreak = line + "\n";
  if (write(child.input, withBreak.data(), withBreak.size()) != ssize_t(withBreak.size())) return false;
  char c = 0;
  while (read(child.output, &c, 1) == 1)
    if (c == '\n') return true;
  return false;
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
    ask(child, R"({"command":"wait","identifier":"unavailable.SignInView","timeout":10})");
    peak = std::max(peak, finish(child));
    if (firstStart) fs::remove_all(folder);
  }
  fs::remove_all(kept);
  state.counters["peak_rss_MB"] = peak;
}

void BM_FirstFrameOnAFreshDataFolder(benchmark::State& state) { measure(state, true); }
void BM_FirstFrameOnAnExistingDataFolder(benchmark::State& state) { measure(state, false); }

BENCHMARK(BM_FirstFrameOnAFreshDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstFrameOnAnExistingDataFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
