// yumbora-extension-process <plug-in>: runs one notification service extension plug-in for one push.
// Standard input holds {"request", "settings"} (ExtensionInterface.h); the first content the plug-in
// delivers is written to standard output as one line and the process ends at once. When the plug-in's
// time ("deadline_ms") runs out it is told so, and has a moment to deliver what it has.
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/notifications/ExtensionInterface.h"

namespace {

constexpr std::size_t kMostInputBytes = 1 << 20;
constexpr auto kGraceAfterNotice = std::chrono::seconds(1);

std::mutex deliveryMutex;

void deliver(void*, const char* content) {
  std::lock_guard lock(deliveryMutex);
  std::string line = content ? content : "";
  line.push_back('\n');
  std::size_t written = 0;
  while (written < line.size()) {
    auto step = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
    if (step <= 0) ::_exit(5);
    written += static_cast<std::size_t>(step);
  }
  ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::string input;
  char buffer[16384];
  for (ssize_t got; (got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
    input.append(buffer, static_cast<std::size_t>(got));
    if (input.size() > kMostInputBytes) return 2;
  }
  auto parsed = nlohmann::json::parse(input, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("request") || !parsed.contains("settings") ||
      !parsed["settings"].is_object())
    return 2;
  const std::string request = parsed["request"].dump();
  const std::string settings = parsed["settings"].dump();
  long long deadlineMs = parsed["settings"].value("deadline_ms", 20'000LL);

  void* plugin = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!plugin) return 3;
  auto didReceive = reinterpret_cast<YbExtensionDidReceive>(::dlsym(plugin, YB_EXTENSION_DID_RECEIVE));
  auto willExpire = reinterpret_cast<YbExtensionTimeWillExpire>(::dlsym(plugin, YB_EXTENSION_TIME_WILL_EXPIRE));
  if (!didReceive || !willExpire) return 3;

  std::thread notice([willExpire, deadlineMs] {
    std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs));
    willExpire();
    std::this_thread::sleep_for(kGraceAfterNotice);
    ::_exit(4);
  });
  YbExtensionHost host{YB_EXTENSION_INTERFACE_VERSION, nullptr, deliver};
  if (didReceive(&host, request.c_str(), settings.c_str()) != 0) ::_exit(3);
  // The plug-in answers later, or the notice makes it.
  notice.join();
  return 4;
}
