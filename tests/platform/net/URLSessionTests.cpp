/*
 * Runs URLSession against real servers on the local machine and checks what each completion
 * receives, on which queue and how often. The fixture's server echoes, stalls, trickles, redirects
 * or gathers requests; its handlers run on server threads, so they share the fixture's state with
 * the test under one mutex. Most tests build a request, pass it to send, which blocks until the
 * completion is recorded or the wait runs out, and then compare the outcome with what the server
 * saw. Tests that need exact request bytes, TLS or an endless answer start a server of their own.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>

#include "tests/platform/net/LoopbackServer.h"
#include "tests/platform/net/RawServer.h"
#include "tests/platform/net/TaskRecorder.h"

namespace url_session_tests {

using namespace nettest;
using namespace std::chrono_literals;
using Code = URLError::Code;

Bytes bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// What the server saw of the last request to /echo.
struct SeenRequest {
  std::string method;
  // httplib's header map ignores case in names and can hold a name more than once, so count()
  // shows whether a field was sent twice.
  httplib::Headers headers;
  std::string body;
};

class URLSessionTest : public ::testing::Test {
protected:
  // Every route is registered before start(), so no request can arrive while the routes are still
  // being filled in.
  void SetUp() override {
    auto& s = server.server();
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      // A 204 answer has no body by definition, so none is set; every other status names itself in
      // its body, for example "status 404".
      if (res.status != 204) res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The lock covers the record and the counter together. Each request overwrites seen, so it
        // describes the latest one, while echoHits counts them all.
        std::lock_guard lock(mutex);
        seen = SeenRequest{req.method, {req.headers.begin(), req.headers.end()}, req.body};
        ++echoHits;
      }
      res.set_content(req.body, "application/octet-stream");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Delete("/echo", echo);
    s.Put("/echo", echo);
    s.Get("/headers", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Token", "t1");
      res.set_header("x-refresh-token", "r1");
      res.set_header("Set-Cookie", "a=1");
      // set_header adds a field instead of replacing one of the same name, so two Set-Cookie lines
      // go out. The header test relies on this to see them joined.
      res.set_header("Set-Cookie", "b=2");
      res.set_content("{}", "application/json");
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      // Waits for the release flag, which TearDown or the test itself sets. The predicate matters
      // because /gather notifies the same condition variable, and the 20 s bound keeps a handler
      // from blocking for good.
      released.wait_for(lock, 20s, [this] { return release; });
      res.set_content("late", "text/plain");
    });
    s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again for each chunk after this handler has returned, and it must
      // be copyable, so the count lives on the heap and is shared by its copies.
      auto sent = std::make_shared<int>(0);
      res.set_chunked_content_provider("text/plain", [sent](size_t, httplib::DataSink& sink) {
        // Slow but steady: longer in total than the idle time-out.
        std::this_thread::sleep_for(200ms);
        sink.write("x", 1);
        if (++*sent == 15) sink.done();
        return true;
      });
    });
    // A meeting point: each request waits here until gatherCount of them have arrived. If the
    // session sent them one after another, the first would wait out its 20 s and answer "alone",
    // so "together" proves that they overlapped.
    s.Get("/gather", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      ++gathered;
      released.notify_all();
      bool all = released.wait_for(lock, 20s, [this] { return gathered >= gatherCount; });
      res.set_content(all ? "together" : "alone", "text/plain");
    });
    // Builds a handler that redirects to target. The "{port}" mark, six characters long, is filled
    // in when a request arrives, because the routes are registered before start() and the port is
    // looked up only once the server is running.
    auto redirect = [this](std::string target, int status = 302) {
      return [this, target, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        std::string location = target;
        auto port = location.find("{port}");
        if (port != std::string::npos) location.replace(port, 6, std::to_string(server.port()));
        res.set_header("Location", location);
      };
    };
    s.Post("/moved", redirect("/echo"));
    s.Post("/kept", redirect("/echo", 307));
    s.Get("/to-https", redirect("https://127.0.0.1:{port}/echo"));
    s.Get("/to-other-host", redirect("http://0.0.0.0:{port}/echo"));
    s.Get("/loop", redirect("/loop"));
    server.start();
  }

  void TearDown() override {
    {
      // The flag changes under the mutex, so a handler that has just found it false cannot miss
      // the notification that follows. Without this, a stalled handler would hold its thread for
      // up to 20 s.
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
  }

  // Returns a copy, so the test can examine it after the lock is gone, even if another request
  // arrives meanwhile.
  SeenRequest lastSeen() {
    std::lock_guard lock(mutex);
    return seen;
  }
  int echoCount() {
    std::lock_guard lock(mutex);
    return echoHits;
  }

  URLRequest request(const std::string& path, const std::string& method = "GET") {
    URLRequest r(server.url(path));
    r.setHTTPMethod(method);
    return r;
  }

  LoopbackServer<> server;
  // Held by pointer so that a test can end the session partway with reset() and then look at what
  // its tasks were told.
  std::unique_ptr<URLSession> session = std::make_unique<URLSession>();
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  SeenRequest seen;
  int echoHits = 0;
  int gathered = 0;
  // How many requests /gather waits for; a test sets it before it sends the first one.
  int gatherCount = 0;
};

// An HTTP error status is still an answer: 404 or 503 brings a response and a body, and no
// URLError.
TEST_F(URLSessionTest, StatusCodesArriveWithTheirBodies) {
  for (int status : {200, 201, 204, 400, 401, 404, 500, 503}) {
    Outcome outcome = send(*session, request("/status/" + std::to_string(status)));
    EXPECT_FALSE(outcome.error.has_value()) << status;
    EXPECT_EQ(outcome.status(), status);
    // text() gives an empty string for a missing body as well as for an empty one, so for 204 only
    // this check shows that the body is present but empty.
    ASSERT_TRUE(outcome.body.has_value()) << status;
    EXPECT_EQ(outcome.text(), status == 204 ? "" : "status " + std::to_string(status));
    EXPECT_EQ(outcome.response->url(), server.url("/status/" + std::to_string(status)));
  }
}

TEST_F(URLSessionTest, AnswerHeaderFieldsAreFoundInAnyCase) {
  Outcome outcome = send(*session, request("/headers"));
  ASSERT_TRUE(outcome.response.has_value());
  const auto& fields = outcome.response->allHeaderFields();
  EXPECT_EQ(fields.get("x-token"), "t1");
  EXPECT_EQ(fields.get("X-REFRESH-TOKEN"), "r1");
  EXPECT_EQ(fields.get("content-type"), "application/json");
  // Fields with the same name are joined by a comma and a space, in the order the server sent
  // them.
  EXPECT_EQ(fields.get("set-cookie"), "a=1, b=2");
}

// The first body holds each byte value once, including zero, CR and LF, so it survives only if the
// body is carried by length and not as terminated text. The comparison is made twice, on what the
// server received and on what came back.
TEST_F(URLSessionTest, BodiesRoundTripByteForByte) {
  Bytes binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<std::uint8_t>(i));
  Bytes large(200000, 'y');
  for (const auto& [method, body] : std::vector<std::pair<std::string, Bytes>>{
           {"POST", binary}, {"POST", large}, {"PUT", bytes("a=1&b=x+y")}, {"DELETE", bytes("id=12")}}) {
    URLRequest r = request("/echo", method);
    r.setHTTPBody(body);
    Outcome outcome = send(*session, r);
    ASSERT_EQ(outcome.status(), 200) << method;
    EXPECT_EQ(*outcome.body, body) << method;
    SeenRequest seenRequest = lastSeen();
    EXPECT_EQ(seenRequest.method, method);
    EXPECT_EQ(Bytes(seenRequest.body.begin(), seenRequest.body.end()), body) << method;
  }
}

TEST_F(URLSessionTest, TheServiceSeesOnlyTheFieldsTheCallerSetInTheirOrder) {
  RawServer raw(RawServer::Mode::answer);
  std::string host = raw.url().substr(7, raw.url().size() - 8);

  URLRequest posted(raw.url());
  posted.setHTTPMethod("POST");
  posted.setHTTPBody(Bytes(2000, 'z'));  // large enough for curl to want "Expect: 100-continue"
  posted.setValue("2000", "Content-Length");
  posted.setValue("com.yumbora", "package-name");
  posted.setValue("iOS", "device-type");
  // An empty value does not remove the field: it still goes out as its name and a bare colon.
  posted.setValue("", "device-id");
  ASSERT_EQ(send(*session, posted).status(), 200);
  // Comparing the whole request text pins the order of the fields and also catches those that
  // libcurl adds by itself, such as Accept or a form Content-Type on a POST.
  EXPECT_EQ(raw.lastRequest(), "POST / HTTP/1.1\r\nHost: " + host +
                                   "\r\nContent-Length: 2000\r\npackage-name: com.yumbora\r\ndevice-type: "
                                   "iOS\r\ndevice-id:\r\n\r\n" +
                                   std::string(2000, 'z'));

  URLRequest got(raw.url());
  got.setValue("iOS", "device-type");
  ASSERT_EQ(send(*session, got).status(), 200);
  EXPECT_EQ(raw.lastRequest(), "GET / HTTP/1.1\r\nHost: " + host + "\r\ndevice-type: iOS\r\n\r\n");
}

// The length sent is that of the real body, whatever the caller stated. With "62" stated for "abc"
// the field must say 3; had 62 gone out, the server would wait for 59 bytes that never come. An
// empty POST still states 0.
TEST_F(URLSessionTest, BodyLengthFieldFollowsTheBody) {
  struct Case {
    std::optional<std::string> stated;
    std::string body;
    std::string expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {std::nullopt, "", "0"}, {"0", "", "0"}, {std::nullopt, "abc", "3"}, {"62", "abc", "3"}}) {
    URLRequest r = request("/echo", "POST");
    r.setHTTPBody(bytes(c.body));
    if (c.stated) r.setValue(*c.stated, "Content-Length");
    Outcome outcome = send(*session, r);
    ASSERT_EQ(outcome.status(), 200);
    EXPECT_EQ(outcome.text(), c.body);
    SeenRequest posted = lastSeen();
    // Exactly one field: the caller's value must be replaced, not joined by a second one.
    ASSERT_EQ(posted.headers.count("Content-Length"), 1u);
    EXPECT_EQ(posted.headers.find("Content-Length")->second, c.expected);
  }
}

TEST_F(URLSessionTest, HeaderValuesCannotInjectFields) {
  URLRequest r = request("/echo");
  // CR LF ends a header line, so if this value went out unchanged, the server would read
  // "x-injected: 1" as a field of its own. The test asks that x-token still arrives once, but
  // leaves open what remains of its value.
  r.setValue("abc\r\nx-injected: 1", "x-token");
  ASSERT_EQ(send(*session, r).status(), 200);
  SeenRequest got = lastSeen();
  EXPECT_EQ(got.headers.count("x-injected"), 0u);
  ASSERT_EQ(got.headers.count("x-token"), 1u);
}

TEST_F(URLSessionTest, EveryCompletionRunsOnTheSessionsOneSerialQueue) {
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  TaskRecorder recorder;
  auto record = recorder.completion();
  constexpr int count = 6;
  for (int i = 0; i < count; ++i) {
    // Even turns use a scheme that is refused and odd turns go over the network, so completions
    // from both paths must meet on the same queue.
    std::string url = i % 2 ? server.url("/echo") : "ftp://127.0.0.1/refused";
    session
        ->dataTask(URLRequest(url),
                   [&, record](auto body, auto response, auto error) {
                     // fetch_add returns the earlier value, so anything but 0 means that another
                     // completion has entered and not yet left.
                     if (inside.fetch_add(1) != 0) overlapped = true;
                     record(std::move(body), std::move(response), std::move(error));
                     inside.fetch_sub(1);
                   })
        ->resume();
  }
  ASSERT_TRUE(recorder.waitFor(count));
  EXPECT_EQ(session->delegateQueue().label(), "URLSession.delegateQueue");
  for (const Outcome& outcome : recorder.outcomes()) EXPECT_EQ(outcome.queue, &session->delegateQueue());
  EXPECT_FALSE(overlapped);
}

TEST_F(URLSessionTest, RequestsOverlapAndEachCompletesOnce) {
  constexpr int count = 5;
  // Set before any task is resumed, because the /gather handlers compare against it as soon as
  // they run.
  gatherCount = count;
  TaskRecorder recorder;
  for (int i = 0; i < count; ++i) session->dataTask(request("/gather"), recorder.completion())->resume();
  ASSERT_TRUE(recorder.waitFor(count));
  session.reset();  // drains the callback queue
  auto outcomes = recorder.outcomes();
  // Counted only after the session has ended, so a task that completed twice would show up here as
  // a sixth outcome.
  ASSERT_EQ(outcomes.size(), static_cast<size_t>(count));
  for (const Outcome& outcome : outcomes) EXPECT_EQ(outcome.text(), "together");
}

TEST_F(URLSessionTest, NothingIsSentBeforeResumeAndResumingTwiceSendsOnce) {
  TaskRecorder recorder;
  auto task = session->dataTask(request("/echo"), recorder.completion());
  EXPECT_EQ(echoCount(), 0);
  task->resume();
  task->resume();
  ASSERT_TRUE(recorder.waitFor(1));
  // Ending the session first lets a second completion, had the repeated resume() caused one, be
  // recorded before the counts are checked.
  session.reset();
  EXPECT_EQ(recorder.outcomes().size(), 1u);
  EXPECT_EQ(echoCount(), 1);
}

// Finds a port on which nothing listens. Binding with port 0 makes the kernel choose a free one,
// getsockname reads which it was, and closing the socket gives it up. As listen() is never called
// on it, a later connection attempt should be refused.
int unusedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// A failure reaches the caller through the completion, on the delegate queue, with an error and
// neither response nor body. This holds both for failures found on the wire and for URLs that are
// turned down for their form or scheme.
TEST_F(URLSessionTest, TransportFailuresArriveAsErrorsWithTheirWording) {
  LoopbackServer<httplib::SSLServer> tls(NET_TEST_TLS_DIR "/cert.pem", NET_TEST_TLS_DIR "/key.pem");
  tls.server().Get("/echo",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("tls", "text/plain"); });
  tls.start();
  RawServer hangUp(RawServer::Mode::hangUp);
  struct Case {
    std::string name;
    std::string url;
    Code code;
    std::string description;
  };
  // In the second row a TLS handshake meets a server that speaks plain HTTP, so it fails before
  // any certificate is seen; in the third the handshake gets as far as a certificate that the
  // client does not trust. The two must give different codes.
  std::vector<Case> cases{
      {"refused", "http://127.0.0.1:" + std::to_string(unusedLoopbackPort()) + "/", Code::cannotConnectToHost,
       "Could not connect to the server."},
      {"https to a plain port", server.url("/echo", "https"), Code::secureConnectionFailed,
       "An SSL error has occurred and a secure connection to the server cannot be made."},
      {"untrusted certificate", tls.url("/echo", "https"), Code::serverCertificateUntrusted,
       "The certificate for this server is invalid."},
      {"hang-up", hangUp.url(), Code::networkConnectionLost, "The network connection was lost."},
      {"other scheme", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/", Code::unsupportedURL,
       "unsupported URL"},
      {"not a URL", "::nothing::", Code::badURL, "bad URL"},
  };
  for (const Case& c : cases) {
    Outcome outcome = send(*session, URLRequest(c.url));
    ASSERT_TRUE(outcome.error.has_value()) << c.name;
    EXPECT_EQ(outcome.error->code(), c.code) << c.name;
    EXPECT_EQ(outcome.error->localizedDescription(), c.description) << c.name;
    EXPECT_FALSE(outcome.response.has_value()) << c.name;
    EXPECT_FALSE(outcome.body.has_value()) << c.name;
    EXPECT_EQ(outcome.queue, &session->delegateQueue()) << c.name;
  }
}

TEST_F(URLSessionTest, PlainHttpToAHostOffLoopbackIsRefusedWithoutConnecting) {
  // 0.0.0.0 is not loopback, yet a connection to it would still stay on this
  // machine and reach our server, so a broken guard shows up as a hit.
  Outcome outcome = send(*session, URLRequest("http://0.0.0.0:" + std::to_string(server.port()) + "/echo"));
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code(), Code::appTransportSecurityRequiresSecureConnection);
  EXPECT_EQ(echoCount(), 0);
}

// A redirect the session will not follow is no error: the caller receives the 302 itself, with its
// Location. Those it follows report the final URL in the response.
TEST_F(URLSessionTest, RedirectsStayWithinTheirScheme) {
  URLRequest moved = request("/moved", "POST");
  moved.setHTTPBody(bytes("a=1"));
  moved.setValue("application/x-www-form-urlencoded", "Content-Type");
  Outcome followed = send(*session, moved);
  EXPECT_EQ(followed.status(), 200);
  EXPECT_EQ(followed.response->url(), server.url("/echo"));
  // After a 302 the POST becomes a GET, so its body is dropped and the Content-Type that described
  // it must go too.
  EXPECT_EQ(lastSeen().method, "GET");
  EXPECT_EQ(lastSeen().headers.count("Content-Type"), 0u);

  // Unlike 302, status 307 requires the method and body to be repeated, so the echo returns "b=2"
  // to a POST.
  URLRequest kept = request("/kept", "POST");
  kept.setHTTPBody(bytes("b=2"));
  EXPECT_EQ(send(*session, kept).text(), "b=2");
  EXPECT_EQ(lastSeen().method, "POST");

  int hitsBefore = echoCount();
  for (const char* path : {"/to-https", "/to-other-host"}) {
    Outcome handedBack = send(*session, request(path));
    EXPECT_EQ(handedBack.status(), 302) << path;
    EXPECT_TRUE(handedBack.response->value("location").has_value());
  }
  EXPECT_EQ(echoCount(), hitsBefore);

  Outcome loop = send(*session, request("/loop"));
  ASSERT_TRUE(loop.error.has_value());
  EXPECT_EQ(loop.error->code(), Code::httpTooManyRedirects);
}

// The /stall route sends nothing, so the idle limit of 1 s fires long before the handler's own 20
// s. The limit is set first on the session's configuration and then on a single request in a
// session with default settings.
TEST_F(URLSessionTest, AnIdleAnswerTimesOut) {
  URLSessionConfiguration shortIdle;
  shortIdle.timeoutIntervalForRequest = 1;
  URLSession impatient(shortIdle);
  Outcome outcome = send(impatient, request("/stall"));
  ASSERT_TRUE(outcome.error.has_value());
  EXPECT_EQ(outcome.error->code(), Code::timedOut);
  EXPECT_EQ(outcome.error->localizedDescription(), "The request timed out.");

  URLRequest ownTimeout = request("/stall");
  ownTimeout.setTimeoutInterval(1);
  Outcome own = send(*session, ownTimeout);
  ASSERT_TRUE(own.error.has_value());
  EXPECT_EQ(own.error->code(), Code::timedOut);
}

// The answer is 15 chunks 200 ms apart, about 3 s in all and so longer than the 2 s limit, yet no
// gap comes near it. Only a limit that measures silence, not total time, lets it finish.
TEST_F(URLSessionTest, ASlowButSteadyAnswerIsNotTimedOut) {
  URLSessionConfiguration shortIdle;
  // curl samples the transfer rate once a second; leave it room.
  shortIdle.timeoutIntervalForRequest = 2;
  URLSession impatient(shortIdle);
  Outcome outcome = send(impatient, request("/trickle"));
  EXPECT_FALSE(outcome.error.has_value());
  EXPECT_EQ(outcome.text(), std::string(15, 'x'));
}

// An answer that never ends stops at the body's cap as it streams, or at the whole exchange's bound when it
// trickles in under the idle time-out; either way the caller hears of it and nothing past the cap is held.
TEST_F(URLSessionTest, AnAnswerThatNeverEndsStopsAtItsCap) {
  RawServer endless(RawServer::Mode::endless);
  RawServer trickle(RawServer::Mode::endlessTrickle);
  struct Case {
    std::string name;
    std::string url;
    std::size_t requestCap;  // 0: the session's
    TimeInterval total;      // 0: the session's
    URLSessionConfiguration configuration;
    Code code;
  };
  URLSessionConfiguration smallCap;
  smallCap.maximumBodyBytes = 256 * 1024;
  URLSessionConfiguration shortTotal;
  shortTotal.timeoutIntervalForResource = 1;
  // Each row sets one limit and leaves the others at 0 or their defaults, so the code it expects
  // can be traced to that limit. The endless server is paired with the size caps, the trickling
  // one with the time bounds.
  const std::vector<Case> cases{
      {"the request's cap", endless.url(), 1024 * 1024, 0, {}, Code::dataLengthExceedsMaximum},
      {"the session's cap", endless.url(), 0, 0, smallCap, Code::dataLengthExceedsMaximum},
      {"the request's bound", trickle.url(), 0, 1, {}, Code::timedOut},
      {"the session's bound", trickle.url(), 0, 0, shortTotal, Code::timedOut},
  };
  for (const auto& c : cases) {
    URLSession capped(c.configuration);
    URLRequest request(c.url);
    request.setMaximumBodyBytes(c.requestCap);
    request.setTotalTimeoutInterval(c.total);
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome = send(capped, request);
    // If send gave up waiting, it would return an empty Outcome, which has no error and so fails
    // here.
    ASSERT_TRUE(outcome.error.has_value()) << c.name;
    EXPECT_EQ(outcome.error->code(), c.code) << c.name << ": " << outcome.error->localizedDescription();
    EXPECT_FALSE(outcome.body.has_value()) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << c.name;
  }
  EXPECT_EQ(URLError(Code::dataLengthExceedsMaximum).localizedDescription(), "The resource exceeds the maximum size.");
}

// What a settled app waits for: a request counts from its resume until its completion has run; a long poll
// the service holds until something happens never counts.
TEST_F(URLSessionTest, ARequestIsUnderWayUntilItsCompletionHasRunAndALongPollNever) {
  // The count is static and not tied to one session, so the test compares against its starting
  // value instead of assuming 0.
  const std::size_t before = URLSession::requestsUnderWay();
  TaskRecorder recorder;
  {
    // A request cancelled as its session ends stops counting once its completion has run.
    auto ending = std::make_unique<URLSession>();
    ending->dataTask(request("/stall"), recorder.completion())->resume();
    EXPECT_EQ(URLSession::requestsUnderWay(), before + 1);
    ending.reset();
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(URLSession::requestsUnderWay(), before);
  }
  std::size_t seenByCompletion = 0;
  auto stalled = session->dataTask(request("/stall"), [&, record = recorder.completion()](auto b, auto r, auto e) {
    seenByCompletion = URLSession::requestsUnderWay();
    record(std::move(b), std::move(r), std::move(e));
  });
  // Uses the same route as the stalled request, so the flag set below is the only thing that can
  // keep it out of the count.
  URLRequest poll = request("/stall");
  poll.setWaitsForEvents(true);
  auto longPoll = session->dataTask(poll, recorder.completion());
  EXPECT_EQ(URLSession::requestsUnderWay(), before) << "nothing is under way before resume";
  stalled->resume();
  longPoll->resume();
  EXPECT_EQ(URLSession::requestsUnderWay(), before + 1) << "the long poll does not count";

  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  ASSERT_TRUE(recorder.waitFor(3));
  // waitFor returns as soon as the third outcome is recorded, which happens inside a completion
  // that may still be running. An empty block on the same serial queue finishes only after that
  // completion has returned, so the count can be read.
  session->delegateQueue().sync([] {});
  EXPECT_EQ(seenByCompletion, before + 1) << "still under way while its completion runs";
  EXPECT_EQ(URLSession::requestsUnderWay(), before);
}

TEST_F(URLSessionTest, EndingASessionCancelsWhatIsInFlight) {
  TaskRecorder recorder;
  session->dataTask(request("/stall"), recorder.completion())->resume();
  auto lateTask = session->dataTask(request("/echo"), recorder.completion());
  session.reset();
  // This task was made while the session lived but is resumed after its end. It must still
  // complete, with the same cancelled error as the one in flight.
  lateTask->resume();
  ASSERT_TRUE(recorder.waitFor(2));
  for (const Outcome& outcome : recorder.outcomes()) {
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code(), Code::cancelled);
  }
}

TEST_F(URLSessionTest, ASessionLastHeldByItsOwnCallbackEndsCleanly) {
  TaskRecorder recorder;
  auto record = recorder.completion();
  // The completion holds this pointer and the pointer holds the task, a cycle that keeps the task
  // alive after the test lets go. The completion breaks it by resetting the pointer, so the last
  // release happens on the callback queue itself, where waiting for that queue to drain would mean
  // waiting for itself.
  auto holder = std::make_shared<std::shared_ptr<URLSessionDataTask>>();
  *holder = session->dataTask(request("/stall"), [holder, record](auto body, auto response, auto error) {
    record(std::move(body), std::move(response), std::move(error));
    holder->reset();  // the last hold on the session's engine goes here
  });
  (*holder)->resume();
  session.reset();
  holder.reset();
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(recorder.only().error->code(), Code::cancelled);
}

}  // namespace url_session_tests
