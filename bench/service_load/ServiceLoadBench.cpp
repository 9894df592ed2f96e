// The stand-in service under load on loopback: 8 diners, each on its own
// kept-alive connection, send the requests of a diner's session one after
// another. The runs: the nearby restaurants alone (answered from the kept
// answer), the nearby restaurants from a new position each request (every
// answer built), the same as eight separate accounts with a favourite written
// every ten requests, browsing, browsing as eight separate accounts, browsing
// with a write (a favourite) between reads, browsing with a sign-in now and
// then, browsing while 4 more clients sign in without pause, browsing beside
// 64 connections that trickle their headers, and browsing beside 64 long
// polls. The diners sign in before each run's clock starts. Prints requests
// per second and the 50th and 99th percentile of each request kind, and the
// CPU time spent per diner request: the service's own when it runs apart and
// its process is named, else this whole process's (service and diners).
//   bench_service_load [--seconds N] [--diners N] [--only TEXT] [--port N [--service-pid PID]]
//   (defaults: 4 s per run, 8 diners; --only: the runs whose name is TEXT; --port: load a yumbora-service
//   already listening there, freshly seeded, rather than one in this process, so the service can be held to
//   cores of its own: `taskset -c 0,1 yumbora-service ...` beside `taskset -c 2-9 bench_service_load --port N`;
//   --service-pid: that service's process, whose CPU time is then measured)
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/ProcessTime.h"
#include "config/BuildConfig.h"
#include "service/Service.h"

namespace {

using Clock = std::chrono::steady_clock;

int diners = 8;
int servicePid = 0;  // the service apart, whose CPU time is measured; 0: this process's
constexpr int kFloodClients = 4;

struct Step {
  const char* kind;
  const char* method;
  std::string path;
  httplib::Params params;
};

std::string api(const std::string& path) { return std::string(yumbora::config::apiPath()) + path; }

// What a diner's app sends from launch to an order's menu, signed in.
std::vector<Step> dinerSession() {
  return {
      {"site-settings", "GET", api("site-settings/"), {}},
      {"me", "GET", api("users/me/"), {}},
      {"nearby", "POST", api("restaurants/nearby/"), {{"postcode", "YB1 2AB"}, {"customer_id", "1"}}},
      {"restaurant", "GET", api("restaurants/3"), {{"customer_id", "1"}}},
      {"categories", "GET", api("categories"), {{"restaurant_id", "3"}}},
      {"menu", "GET", api("menu/1"), {}},
      {"offers", "GET", api("restaurants/offer-all"), {{"restaurant_id", "3"}}},
      {"reviews", "GET", api("reviews"), {{"restaurant_id", "3"}}},
  };
}

const httplib::Params kSignIn{
    {"username", "diner@yumbora.test"}, {"password", "demo-diner-1"}, {"device_name", "iOS"}, {"role_id", "5"}};

// The sign-in of the bench's own account `n`, made before the runs.
httplib::Params ownAccount(int n) {
  return {{"username", "bench-diner-" + std::to_string(n) + "@yumbora.test"},
          {"password", "bench-diner-pass"},
          {"device_name", "iOS"},
          {"role_id", "5"}};
}

// A position in the demo town, new for each request, so no answer is kept for it.
Step nearbyFrom(std::mt19937& random) {
  std::uniform_real_distribution<double> lat(53.79, 53.81), lng(-1.56, -1.54);
  return {"nearby, built",
          "POST",
          api("restaurants/nearby/"),
          {{"latitude", std::to_string(lat(random))}, {"longitude", std::to_string(lng(random))}}};
}

// A step as any signed-in diner sends it: the demo diner's id left out.
Step asAnyDiner(Step step) {
  step.params.erase("customer_id");
  return step;
}

// A write a diner makes between reads: a favourite set or unset.
Step favourite(long n) {
  return {"favourite",
          "POST",
          api("favourite-restaurants/"),
          {{"restaurant_id", "3"}, {"is_favourite", n % 2 == 0 ? "1" : "0"}}};
}

struct Samples {
  std::mutex mutex;
  std::map<std::string, std::vector<double>> byKind;  // milliseconds
  std::atomic<long> failures{0};

  void add(const std::string& kind, std::vector<double>& local) {
    std::lock_guard lock(mutex);
    auto& all = byKind[kind];
    all.insert(all.end(), local.begin(), local.end());
  }
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

class Diner {
public:
  Diner(int port, httplib::Params signIn) : client_("127.0.0.1", port), signIn_(std::move(signIn)) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);  // as the app's transport (libcurl) sends
    client_.set_read_timeout(30, 0);
  }

  void signIn(Samples& samples) {
    auto started = Clock::now();
    auto result = client_.Post(api("users/login/"), headers(), signIn_);
    record("sign-in", started, result, samples);
    if (result && result->status == 200) {
      token_ = result->get_header_value("x-token");
      refresh_ = result->get_header_value("x-refresh-token");
    }
  }

  void send(const Step& step, Samples& samples) {
    auto started = Clock::now();
    auto result = std::string(step.method) == "GET" ? client_.Get(step.path, step.params, headers())
                                                    : client_.Post(step.path, headers(), step.params);
    record(step.kind, started, result, samples);
  }

  // Drops what was timed so far (the sign-in before the run).
  void forget() { local_.clear(); }

  void flush(Samples& samples) {
    for (auto& [kind, values] : local_) samples.add(kind, values);
    local_.clear();
  }

private:
  httplib::Headers headers() const {
    httplib::Headers h{{"package-name", "com.yumbora"}, {"device-type", "iOS"}};
    if (!token_.empty()) h.emplace("x-token", token_);
    if (!refresh_.empty()) h.emplace("x-refresh-token", refresh_);
    return h;
  }

  void record(const std::string& kind, Clock::time_point started, const httplib::Result& result, Samples& samples) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (!result || result->status != 200) ++samples.failures;
    local_[kind].push_back(ms);
  }

  httplib::Client client_;
  httplib::Params signIn_;
  std::string token_, refresh_;
  std::map<std::string, std::vector<double>> local_;
};

struct Run {
  const char* name;
  int signInEvery;  // a diner signs in again every this many steps; 0: never
  bool flood;       // 4 more clients sign in without pause
  bool nearbyOnly = false;
  bool tricklers = false;    // 64 more connections send their headers a byte at a time
  bool longPolls = false;    // 64 more connections wait in long polls for a change that does not come
  bool newPosition = false;  // nearby alone, from a new position each request
  bool ownAccounts = false;  // each diner its own account rather than all the demo diner
  int writeEvery = 0;        // a diner writes every this many steps; 0: never
};

constexpr int kTricklers = 64;

// A connection that sends a request head one byte every 100 ms and never
// ends it; reopened whenever the service cuts it off.
void trickle(int port, const std::atomic<bool>& running) {
  auto open = [port] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    std::string head = "GET " + api("site-settings/") + " HTTP/1.1\r\nHost: x\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    return fd;
  };
  int fd = open();
  while (running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::send(fd, "X", 1, MSG_NOSIGNAL) != 1) {
      ::close(fd);
      fd = open();
    }
  }
  ::close(fd);
}

// Keeps a remote-configuration listen open, opening the next when one ends.
void longPoll(int port, const std::atomic<bool>& running) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  while (running) client.Get("/remote-config/v1/listen?after=999999&wait=2");
}

// CPU seconds spent so far: by the service's process when it is named, else by this one.
double cpuSeconds() { return yumbora::bench::processCpuSeconds(servicePid > 0 ? servicePid : ::getpid()); }

void report(const Run& run, Samples& samples, double seconds, double cpu) {
  long diners = 0;
  for (const auto& [kind, values] : samples.byKind)
    if (kind != "flood sign-in") diners += static_cast<long>(values.size());
  std::printf("\n%s: %.0f diner requests/s over %.1f s, %ld failed; CPU %.3f ms per diner request (%s)\n", run.name,
              diners / seconds, seconds, samples.failures.load(), diners > 0 ? cpu * 1000 / diners : 0.0,
              servicePid > 0 ? "the service's" : "this process's");
  std::printf("  %-16s %8s %9s %9s\n", "request", "count", "p50 ms", "p99 ms");
  std::vector<double> all;
  for (const auto& [kind, values] : samples.byKind) {
    std::printf("  %-16s %8zu %9.2f %9.2f\n", kind.c_str(), values.size(), percentile(values, 0.5),
                percentile(values, 0.99));
    if (kind != "flood sign-in") all.insert(all.end(), values.begin(), values.end());
  }
  std::printf("  %-16s %8zu %9.2f %9.2f\n", "all diner", all.size(), percentile(all, 0.5), percentile(all, 0.99));
}

void runLoad(int port, const Run& run, double seconds) {
  Samples samples;
  std::atomic<bool> running{true};
  std::vector<std::thread> threads;
  auto session = dinerSession();
  if (run.nearbyOnly) session = {session[2]};
  // Every diner signs in before the clock starts.
  std::atomic<int> signedIn{0};
  std::atomic<bool> go{false};
  for (int d = 0; d < diners; ++d) {
    threads.emplace_back([&, d] {
      Diner diner(port, run.ownAccounts ? ownAccount(d) : kSignIn);
      Samples ignored;
      diner.signIn(ignored);
      diner.forget();
      std::mt19937 random(static_cast<unsigned>(d));
      ++signedIn;
      while (!go) std::this_thread::yield();
      std::size_t step = static_cast<std::size_t>(d);
      for (long n = 1; running; ++n, ++step) {
        if (run.signInEvery > 0 && n % run.signInEvery == 0)
          diner.signIn(samples);
        else if (run.writeEvery > 0 && n % run.writeEvery == 0)
          diner.send(favourite(n / run.writeEvery), samples);
        else if (run.newPosition)
          diner.send(nearbyFrom(random), samples);
        else
          diner.send(run.ownAccounts ? asAnyDiner(session[step % session.size()]) : session[step % session.size()],
                     samples);
      }
      diner.flush(samples);
    });
  }
  if (run.flood) {
    for (int f = 0; f < kFloodClients; ++f) {
      threads.emplace_back([&] {
        httplib::Client client("127.0.0.1", port);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30, 0);
        std::vector<double> local;
        while (running) {
          auto started = Clock::now();
          auto result = client.Post(api("users/login/"), kSignIn);
          local.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
          if (!result || result->status != 200) ++samples.failures;
        }
        samples.add("flood sign-in", local);
      });
    }
  }
  if (run.tricklers)
    for (int t = 0; t < kTricklers; ++t) threads.emplace_back([&] { trickle(port, running); });
  if (run.longPolls)
    for (int t = 0; t < kTricklers; ++t) threads.emplace_back([&] { longPoll(port, running); });
  while (signedIn < diners) std::this_thread::yield();
  const double cpuBefore = cpuSeconds();
  go = true;
  auto started = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  running = false;
  // The diners stop at once; a long poll may take a moment longer to end, which is not the diners' time.
  auto elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  for (auto& thread : threads) thread.join();
  report(run, samples, elapsed, cpuSeconds() - cpuBefore);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 4;
  std::vector<std::string> only;
  int servicePort = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (std::string(argv[i]) == "--diners")
      diners = std::max(1, std::atoi(argv[i + 1]));
    else if (std::string(argv[i]) == "--only")
      only.emplace_back(argv[i + 1]);
    else if (std::string(argv[i]) == "--port")
      servicePort = std::atoi(argv[i + 1]);
    else if (std::string(argv[i]) == "--service-pid")
      servicePid = std::atoi(argv[i + 1]);

  auto data =
      std::filesystem::temp_directory_path() / ("yumbora-service-load-" + std::to_string(std::random_device()()));
  {
    std::unique_ptr<standin::Service> service;
    int port = servicePort;
    if (port == 0) {
      standin::ServiceOptions options;
      options.dataDir = data;  // production password work factor
      service = std::make_unique<standin::Service>(options);
      service->start();
      port = service->port();
    }
    std::printf("service_load: %d diners on loopback, %u hardware threads, password hash %d rounds, %s\n", diners,
                std::thread::hardware_concurrency(), standin::PasswordHash::kIterations,
                service ? "service in this process" : "service of its own");
    // The bench's own accounts, made before any clock runs (again on a service of its own: they then exist).
    {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(60, 0);
      for (int d = 0; d < diners; ++d) {
        auto account = ownAccount(d);
        auto made = client.Post(api("users/signup/"), account);
        if (!made || made->status != 200) std::printf("  (account %d could not be made)\n", d);
      }
    }
    for (const Run& run :
         {Run{"nearby only", 0, false, true},
          Run{.name = "nearby, a new position each request", .signInEvery = 0, .flood = false, .newPosition = true},
          Run{.name = "nearby, a new position each request, own accounts, a write every 10",
          .signInEvery = 0,
          .flood = false,
          .newPosition = true,
          .ownAccounts = true,
          .writeEvery = 10},
          Run{"browsing", 0, false},
          Run{.name = "browsing, each diner its own account", .signInEvery = 0, .flood = false, .ownAccounts = true},
          Run{.name = "browsing, a write every 10 requests", .signInEvery = 0, .flood = false, .writeEvery = 10},
          Run{"browsing, a sign-in every 50 requests", 50, false}, Run{"browsing during a sign-in flood", 0, true},
          Run{"browsing beside 64 clients trickling their headers", 0, false, false, true},
          Run{"browsing beside 64 long polls", 0, false, false, false, true}})
      if (only.empty() || std::find(only.begin(), only.end(), run.name) != only.end()) runLoad(port, run, seconds);
    if (service) service->stop();
  }
  std::filesystem::remove_all(data);
  return 0;
}
