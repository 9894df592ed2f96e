#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "service/FrontDoor.h"
#include "service/HeardRequests.h"
#include "service/Outbox.h"
#include "service/OutsideServices.h"
#include "service/PasswordHash.h"
#include "service/ServiceContext.h"
#include "service/Sessions.h"
#include "service/TestScript.h"

namespace standin {

struct NeighbourServices;

struct ServiceOptions {
  int port = 0;                        // 0 picks a free port
  std::filesystem::path dataDir;       // holds service.sqlite
  std::filesystem::path seedDir;       // empty: the seed files of the source tree
  std::filesystem::path mediaDir;      // served under "/media/"; empty: none
  bool testMode = false;               // accepts scripted answers
  std::size_t maxBodyBytes = 1 << 20;  // no route takes a larger body (413); each route may take less
  Clock clock;                         // empty: the system clock
  SessionLifetimes lifetimes;
  bool echoOutbox = false;                             // print one-time codes to the console
  int passwordIterations = PasswordHash::kIterations;  // PBKDF2 work factor of new hashes
  FrontDoorOptions connections;                        // request limits, deadlines, workers
  SocialTokenCheck socialTokenCheck;                   // checks the providers' sign-in tokens, once there are any
  bool socialProviders = false;  // also stands in for the sign-in providers, whose tokens then prove social sign-ins
  bool kitchen = false;          // the demo kitchen moves every placed order on by itself
  // The payment service and push channel to reach outside this service, as a real ordering service does;
  // an empty address: this service stands in for it. The keys are also those this service takes when it
  // stands in for them.
  OutsideAddresses outside;
};

// The stand-in service on loopback (127.0.0.1).
//
// From a test:
//   standin::Service service({.dataDir = tempDir, .testMode = true});
//   service.start();                      // serves on a background thread
//   auto root = service.baseUrl();        // "http://127.0.0.1:<port>"
//   service.testScript().set("users/me/", {.status = 500, .body = R"({"message":"down"})"});
//   ...
//   service.stop();                       // also done by the destructor
class Service {
public:
  explicit Service(ServiceOptions options);
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Binds the port alone, so baseUrl() is known before the data is opened: requests made meanwhile wait
  // until start() serves them. Throws std::runtime_error when it cannot.
  void bindPort();
  // Binds the port (unless bound already), opens (and on first start seeds) the data and serves on a
  // background thread. Throws std::runtime_error when it cannot.
  void start();
  // Blocks until the service stops (stop() from another thread).
  void wait();
  // Answers the requests under way, then closes every connection.
  void stop();

  int port() const;
  std::string baseUrl() const;

  // Scripted answers; they take effect only in test mode.
  TestScript& testScript();
  // The requests its routes received; kept only in test mode.
  HeardRequests& heard();
  Outbox& outbox();
  // Push, remote configuration and store lookup, settable from tests.
  NeighbourServices& neighbours();

  static std::filesystem::path defaultSeedDir();
  static std::filesystem::path defaultMediaDir();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace standin
