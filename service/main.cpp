// yumbora-service: the stand-in restaurant-ordering service on loopback.
//   yumbora-service --port 8780 --data DIR [--media DIR] [--seed DIR] [--test-mode]
//                   [--payment-service URL] [--push-service URL]
// --port 0 picks a free port; the chosen port is printed either way. --payment-service and --push-service
// name the outside services to reach instead of standing in for them; the keys shown to them (and taken
// when standing in) come from YUMBORA_PAYMENT_SECRET_KEY and YUMBORA_PUSH_SERVER_KEY, else the test values.
// SIGTERM and SIGINT stop it cleanly: the requests under way are answered.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "service/Service.h"

namespace {

int usage() {
  std::cerr << "usage: yumbora-service --port PORT --data DIR [--media DIR] [--seed DIR] [--test-mode]\n"
               "                       [--payment-service URL] [--push-service URL]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  standin::ServiceOptions options;
  options.echoOutbox = true;
  options.socialProviders = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || port < 0 || port > 65535) return usage();
      options.port = static_cast<int>(port);
    } else if (arg == "--data" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--media" && hasValue) {
      options.mediaDir = argv[++i];
    } else if (arg == "--seed" && hasValue) {
      options.seedDir = argv[++i];
    } else if (arg == "--payment-service" && hasValue) {
      options.outside.payment = argv[++i];
    } else if (arg == "--push-service" && hasValue) {
      options.outside.push = argv[++i];
    } else if (arg == "--test-mode") {
      options.testMode = true;
    } else {
      return usage();
    }
  }
  if (options.dataDir.empty()) return usage();
  if (const char* key = std::getenv("YUMBORA_PAYMENT_SECRET_KEY"); key && *key) options.outside.paymentSecretKey = key;
  if (const char* key = std::getenv("YUMBORA_PUSH_SERVER_KEY"); key && *key) options.outside.pushServerKey = key;
  // Blocked before any thread starts, so every thread leaves them to sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    standin::Service service(options);
    service.start();
    std::cout << "yumbora-service: listening on " << service.baseUrl() << " (port " << service.port() << ")"
              << (options.testMode ? ", test mode" : "") << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    std::cout << "yumbora-service: stopping" << std::endl;
    service.stop();
  } catch (const std::exception& error) {
    std::cerr << "yumbora-service: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
