#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ScriptedPathSource.h"

namespace httplib {
class Server;
}

namespace yumbora::testing {

using platform::foundation::Json;

// One request as the loopback server received it.
struct ReceivedRequest {
  std::string method;
  std::string target;                               // path and query as sent
  std::string path;                                 // decoded path
  std::multimap<std::string, std::string> headers;  // names lower-cased
  std::string body;

  std::optional<std::string> header(const std::string& name) const;
  bool hasHeader(const std::string& name) const { return header(name).has_value(); }
};

// One answer the loopback server sends.
struct CannedAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// The Base64 text of the AES-256 cipher text of `json`, scrambled when long
// enough: an HTTP 200 body as the service writes it.
std::string serviceAnswerBody(const std::string& json);
CannedAnswer okAnswer(const Json& json, std::vector<std::pair<std::string, std::string>> headers = {});
CannedAnswer plainAnswer(int status, std::string body);

// A cpp-httplib server on a free loopback port that answers every request
// with what `respond` gives and keeps what it received.
class LoopbackServer {
public:
  using Responder = std::function<CannedAnswer(const ReceivedRequest&)>;

  LoopbackServer();
  ~LoopbackServer();

  void respond(Responder responder);
  void respondWith(CannedAnswer answer);
  std::string url(const std::string& path = "/") const;
  int port() const { return port_; }
  std::vector<ReceivedRequest> received() const;
  ReceivedRequest lastRequest() const;

private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<ReceivedRequest> received_;
};

// Where a completion ran.
enum class Queue { Main, Callback, Other };
Queue currentQueue();
const char* queueName(Queue queue);

// A fresh world for every test: keyed defaults in a temporary file, an
// in-memory keychain, a reachability monitor with a satisfied scripted path,
// the main run loop bound to the test thread and the console captured.
class NetworkTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the main loop until `done` holds (network callbacks included).
  bool runUntil(const std::function<bool()>& done);
  // Lets work already posted to the main queue and the callback queue finish.
  void settle();

  std::filesystem::path directory_;
  std::shared_ptr<platform::net::ScriptedPathSource> pathSource_;
  std::unique_ptr<platform::foundation::LogCapture> log_;
};

}  // namespace yumbora::testing
