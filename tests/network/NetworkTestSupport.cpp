/*
 * Gives network tests surroundings they control: a loopback HTTP server that records requests and
 * sends canned answers, builders for those answers, and a fixture that swaps in fresh defaults,
 * keychain and network manager. Requests are handled on the server's threads while the test runs
 * on its own, so the recorded requests and the responder are shared under one mutex. The fixture
 * binds the main run loop to the test thread, so main-queue work runs only while a test turns the
 * loop through runUntil or settle.
 */
#include "tests/network/NetworkTestSupport.h"

#include <httplib.h>
// <resolv.h>, which httplib pulls in, defines DELETE; HTTPMethod has a case of that name.
#undef DELETE

#include <algorithm>
#include <cctype>
#include <random>

#include "config/BuildConfig.h"
#include "network/AnswerFillerRuns.h"
#include "network/EasyAES.h"
#include "network/NetworkManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLSession.h"
#include "platform/security/Keychain.h"
#include "platform/security/MemoryKeychain.h"

namespace yumbora::testing {

// The server stores header names in lower case, so the name asked for is lowered the same way
// before the lookup.
std::optional<std::string> ReceivedRequest::header(const std::string& name) const {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto found = headers.find(lower);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

// Builds a body by encrypting the JSON with the 256-bit answer key as Base64 text, then mixing in
// filler if it is long enough. The configured key and IV must be long enough for EasyAES, since
// the result is used unchecked.
std::string serviceAnswerBody(const std::string& json) {
  EasyAES aes(config::answerKey(), 256, config::answerIV());
  auto base64 = aes.encrypt(json);
  std::string text = *base64;
  // The length is judged with the filler included, so a text that falls short of the minimum by no
  // more than the filler count is still scrambled.
  if (text.size() + answerFillerCharacterCount() >= kScrambledAnswerMinimumLength) {
    // The fixed seed repeats the same sequence in each run, but the generator lives on between
    // calls, so the same JSON can get different filler the second time.
    static std::mt19937 random(7);
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string filler;
    for (std::size_t i = 0; i < answerFillerCharacterCount(); ++i) filler += alphabet[random() % alphabet.size()];
    text = scrambleAnswerText(text, filler);
  }
  return text;
}

CannedAnswer okAnswer(const Json& json, std::vector<std::pair<std::string, std::string>> headers) {
  return {200, serviceAnswerBody(json.dump()), std::move(headers)};
}

// The body goes out exactly as given, without the encryption that okAnswer applies.
CannedAnswer plainAnswer(int status, std::string body) { return {status, std::move(body), {}}; }

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received;
    received.method = request.method;
    received.target = request.target;
    received.path = request.path;
    for (const auto& [name, value] : request.headers) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      received.headers.emplace(lower, value);
    }
    received.body = request.body;
    Responder responder;
    {
      std::lock_guard lock(mutex_);
      // Recorded before the responder runs, so a responder that asks for lastRequest already finds
      // this one or a later one.
      received_.push_back(received);
      // Copied under the lock but called after it is released, so a responder may itself call
      // respond or received without blocking on the mutex, and a slow one does not hold up the
      // test.
      responder = responder_;
    }
    CannedAnswer answer = responder ? responder(received) : plainAnswer(404, R"({"message":"no responder"})");
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    response.set_content(answer.body, "application/json");
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Delete(".*", handler);
  server_->Put(".*", handler);
  // One request per connection, so stopping never waits for an idle keep-alive.
  server_->set_keep_alive_max_count(1);
  // The system picks a free port, so servers running side by side do not collide. Binding before
  // the thread starts means the port is known by the time url is called, and the wait below lets
  // the constructor return only once the server is running.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // Stopping makes the listening call return so that the join can finish. Both must happen before
  // the members go, because the handler uses this object and a joinable thread must not be
  // destroyed.
  server_->stop();
  thread_.join();
}

void LoopbackServer::respond(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void LoopbackServer::respondWith(CannedAnswer answer) {
  respond([answer](const ReceivedRequest&) { return answer; });
}

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

ReceivedRequest LoopbackServer::lastRequest() const {
  std::lock_guard lock(mutex_);
  // Gives an empty request when none has arrived, so use received to tell the two apart.
  return received_.empty() ? ReceivedRequest{} : received_.back();
}

Queue currentQueue() {
  // A thread that is running no queue gives null here, which falls through to Other.
  auto* queue = platform::foundation::DispatchQueue::current();
  if (queue && queue->isMain()) return Queue::Main;
  if (queue == &platform::net::URLSession::shared().delegateQueue()) return Queue::Callback;
  return Queue::Other;
}

const char* queueName(Queue queue) {
  switch (queue) {
    case Queue::Main:
      return "main";
    case Queue::Callback:
      return "callback";
    case Queue::Other:
      return "other";
  }
  return "?";
}

void NetworkTest::SetUp() {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  // The process id and test name keep tests in parallel processes out of each other's files;
  // anything left under the same name is removed first.
  directory_ =
      std::filesystem::temp_directory_path() / ("yumbora-network-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
  platform::foundation::UserDefaults::setStandardPath(directory_ / "defaults.sqlite");
  platform::security::Keychain::replaceShared(std::make_unique<platform::security::MemoryKeychain>());

  pathSource_ = std::make_shared<platform::net::ScriptedPathSource>();
  NetworkManager::replaceShared(std::make_unique<NetworkManager>(pathSource_));
  NetworkManager::shared().startMonitoring();
  // Capture has to begin before the delivery, because the wait below counts the "false" line that
  // this inexpensive path logs. The log is cleared afterwards, so a test sees only its own lines.
  log_ = std::make_unique<platform::foundation::LogCapture>();
  pathSource_->deliver(platform::net::PathStatus::satisfied);
  // The monitor logs the path after announcing it; wait for that line too.
  ASSERT_TRUE(runUntil([this] { return NetworkManager::shared().isSatisfied() && log_->count("false") == 1; }));
  settle();
  log_->clear();
}

void NetworkTest::TearDown() {
  // Lets queued callbacks finish while the log and the directory still exist. The removal takes an
  // error code so that a file that cannot be deleted does not throw.
  settle();
  log_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// Turns the main loop until the condition holds, for at most ten seconds, so a missing answer
// fails the caller's assertion instead of hanging.
bool NetworkTest::runUntil(const std::function<bool()>& done) {
  return platform::foundation::RunLoop::main().runUntil(done, std::chrono::seconds(10));
}

// Main-queue work may queue callbacks, and callbacks may post back to main, so main is drained on
// both sides of the empty sync. That sync waits for the callbacks queued ahead of it, not for
// requests still on their way; use runUntil for those.
void NetworkTest::settle() {
  auto& loop = platform::foundation::RunLoop::main();
  loop.runUntilIdle();
  platform::net::URLSession::shared().delegateQueue().sync([] {});
  loop.runUntilIdle();
}

}  // namespace yumbora::testing
