/*
 * Sends the service oversized, malformed, unfinished and too many requests, and checks both the
 * refusal and that other clients are still answered. RawConnection writes the bytes that an HTTP
 * library would not send, while httplib plays the well-behaved clients and sends the well-formed
 * requests. The fixture's tests share the service that SetUp starts; the three plain tests at the
 * end build their own, because each needs a limit or hashing cost set in the options before the
 * start.
 */
#include <atomic>
#include <thread>

#include "RawConnection.h"
#include "ServiceFixture.h"

namespace standin::testing {
namespace hostile_client_tests {

// The service keeps answering others while clients send what they should not.
class HostileClientTest : public ServiceTest {
protected:
  void SetUp() override { startService(); }

  // Opens a connection for this one request and reads up to the blank line that ends a response
  // head. The connection closes on return, so no state passes from one exchange to the next.
  std::string exchange(const std::string& request) {
    RawConnection connection(service->port());
    connection.send(request);
    return connection.receive("\r\n\r\n");
  }

  // The length is taken from the body and so is always right; requests that need a wrong length
  // are written out by hand.
  static std::string post(const std::string& path, const std::string& type, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
};

// Only the brackets grow: nested(2) gives {"username":[[]]}, and the size is twice the depth plus
// 13 bytes.
std::string nested(std::size_t depth) {
  return R"({"username":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Depth 40 makes just 93 bytes, so its 400 comes from the content, while depth 20,000 makes 40,013
// bytes and meets the size limit first, hence 413.
TEST_F(HostileClientTest, DeeplyNestedBodiesAreRefusedWithoutHarm) {
  // 20,000 levels are more than a sign-in's body may carry at all.
  for (auto [depth, status] : {std::pair{40u, 400}, std::pair{20'000u, 413}}) {
    auto reply = toReply(client->Post(api("users/login/"), nested(depth), "application/json"));
    EXPECT_EQ(reply.status, status) << depth;
    EXPECT_FALSE(reply.message().empty());
    // A new client gives the next request a new connection, whatever became of the one that
    // carried the refused body.
    client = std::make_unique<httplib::Client>("127.0.0.1", service->port());
  }
  // This body is over 200,000 bytes, yet 400 is expected and not 413: here the nesting has to be
  // refused, not the size.
  auto script = toReply(
      client->Post("/test-mode/script", R"({"endpoint":"x","body":)" + nested(100'000) + "}", "application/json"));
  EXPECT_EQ(script.status, 400);
  EXPECT_TRUE(stillServes());

  auto shallow =
      toReply(client->Post(api("users/login/"), R"({"username":[["a"]],"password":"x"})", "application/json"));
  EXPECT_EQ(shallow.status, 422) << "a little nesting is read";
}

TEST_F(HostileClientTest, HeaderFloodsAreRefusedWith431) {
  // The two requests test different limits: 200 short lines come to only about 3 kB, while the
  // other has few lines but one value of 65,536 bytes. The blank line that ends the first is added
  // in the loop below.
  std::string manyLines = "GET " + api("site-settings/") + " HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 200; ++i) manyLines += "X-Filler-" + std::to_string(i) + ": y\r\n";
  std::string oneLongLine =
      "GET " + api("site-settings/") + " HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(64 * 1024, 'y') + "\r\n\r\n";
  for (const auto& request : {manyLines + "\r\n", oneLongLine}) {
    RawConnection connection(service->port());
    connection.send(request);
    auto answer = connection.receive("\r\n\r\n");
    EXPECT_EQ(RawConnection::status(answer), 431) << answer.substr(0, 80);
    EXPECT_NE(answer.find("\"message\""), std::string::npos);
  }

  // Endless header lines: refused and cut off, not buffered.
  RawConnection endless(service->port());
  endless.send("GET / HTTP/1.1\r\n");
  std::string lines;
  // One batch is 1000 lines of 110 bytes, or 110,000 bytes, and the loop sends up to 1000 batches.
  // It stops at the first failed send or once the service has closed the connection.
  for (int i = 0; i < 1000; ++i) lines += "X-More: " + std::string(100, 'z') + "\r\n";
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) refused = !endless.send(lines) || endless.closedByService();
  EXPECT_EQ(RawConnection::status(endless.receive()), 431);
  EXPECT_TRUE(stillServes());
}

TEST_F(HostileClientTest, TheBodyLengthMustBeOneClearNumberWithinTheLimit) {
  auto path = api("users/login/");
  struct Case {
    const char* what;
    std::string request;
    int status = 400;
  };
  // Each request has one thing wrong. In "two lengths" the 3 fits the body "a=b", so only the
  // conflict with 30 can be refused; the chunked body is well formed. The last is valid JSON, as
  // leading spaces are allowed, but 9002 bytes long, and alone replaces the default status of 400.
  for (const auto& c : std::vector<Case>{
           {"two lengths",
            "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 30\r\n\r\na=b"},
           {"not a number", "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 3x\r\n\r\na=b"},
           {"negative", "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n"},
           {"chunked", "POST " + path + " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
           {"JSON over the route's limit", post(path, "application/json", std::string(9000, ' ') + "{}"), 413},
       }) {
    auto answer = exchange(c.request);
    EXPECT_EQ(RawConnection::status(answer), c.status) << c.what << ": " << answer.substr(0, 80);
  }
  EXPECT_TRUE(stillServes());
}

TEST_F(HostileClientTest, TheLimitIsCheckedBeforeContinuing) {
  auto path = api("users/login/");
  // Announces 50,000,000 bytes but sends none, so the 413 has to come from the head alone.
  RawConnection tooLarge(service->port());
  tooLarge.send("POST " + path +
                " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: 50000000\r\nExpect: 100-continue\r\n\r\n");
  EXPECT_EQ(RawConnection::status(tooLarge.receive("\r\n\r\n")), 413) << "refused, not continued";

  RawConnection fits(service->port());
  std::string body = "username=diner%40yumbora.test&password=demo-diner-1&role_id=5";
  fits.send("POST " + path +
            " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nExpect: 100-continue\r\n\r\n");
  // The body is held back until the interim 100 arrives, as a client that sends Expect does; the
  // final answer follows on the same connection.
  EXPECT_EQ(RawConnection::status(fits.receive("\r\n\r\n")), 100);
  fits.send(body);
  auto answer = fits.receive("x-token");
  EXPECT_NE(answer.find("HTTP/1.1 200"), std::string::npos) << answer.substr(0, 200);
}

TEST_F(HostileClientTest, HeadIsAnsweredForEveryGet) {
  for (const auto& path : {api("site-settings/"), api("restaurants/3"), api("categories?restaurant_id=3")}) {
    auto answer = exchange("HEAD " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(RawConnection::status(answer), 200) << path;
    auto end = answer.find("\r\n\r\n");
    // The 4 is the length of the blank line itself, so the answer must end right there.
    EXPECT_EQ(answer.size(), end + 4) << "no body";
  }
}

TEST_F(HostileClientTest, SlowClientsDoNotHoldUpTheOthers) {
  // Owning the connections here keeps all 64 open until the test ends, each stopped in the middle
  // of a header line.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<RawConnection>(service->port()));
    slow.back()->send("GET " + api("site-settings/") + " HTTP/1.1\r\nHost: x\r\nX-Trickle: ");
  }
  for (auto& connection : slow) connection->send("a");  // a byte more, and no end of the head
  // This one stalls in the body instead of the head: 5000 bytes announced, 2 sent.
  RawConnection garbageLength(service->port());
  garbageLength.send("POST " + api("users/login/") + " HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\nab");

  httplib::Client normal("127.0.0.1", service->port());
  normal.set_read_timeout(3, 0);  // far longer than an answer takes, far shorter than the clients' patience
  auto answer = normal.Get(api("site-settings/"));
  ASSERT_TRUE(answer) << httplib::to_string(answer.error());
  EXPECT_EQ(answer->status, 200);
}

TEST_F(HostileClientTest, WaitingEndpointsDoNotHoldUpTheOthers) {
  constexpr int kWaiting = 16;  // more than the workers the service starts with
  service->testScript().set("dietaries/", {.status = 200, .body = "[]", .delay = std::chrono::milliseconds(1500)});
  std::atomic<int> waitingLeft{kWaiting};
  std::vector<std::thread> waiting;
  for (int i = 0; i < kWaiting; ++i)
    waiting.emplace_back([&] {
      httplib::Client slowEndpoint("127.0.0.1", service->port());
      slowEndpoint.Get(api("dietaries/"));
      --waitingLeft;
    });
  httplib::Client other("127.0.0.1", service->port());
  auto answer = other.Get(api("site-settings/"));
  // Read before the joins, since by then every waiting request has ended and the count is 0.
  int stillWaiting = waitingLeft;
  // Joined before the ASSERT, which returns from the test on failure: destroying a thread that is
  // still joinable ends the whole process.
  for (auto& thread : waiting) thread.join();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_GT(stillWaiting, 0) << "answered while endpoints were waiting";
}

TEST(RequestDeadline, AClientThatNeverFinishesItsRequestIsCutOff) {
  // Declared before the service and so destroyed after it, which keeps the data folder there for
  // as long as the service runs.
  TempFolder data;
  ServiceOptions options;
  options.dataDir = data.path();
  options.passwordIterations = 1000;
  options.connections.requestDeadline = std::chrono::milliseconds(200);
  Service service(options);
  service.start();
  RawConnection slow(service.port());
  // The blank line that would end the head is left out, so the request stays incomplete until the
  // 200 ms deadline passes.
  slow.send("GET / HTTP/1.1\r\nHost: x\r\n");
  auto answer = slow.receive("\r\n\r\n");
  EXPECT_EQ(RawConnection::status(answer), 408) << answer;
  EXPECT_TRUE(slow.closedByService());
}

TEST(ConnectionLimit, OneClientCannotTakeEveryConnection) {
  TempFolder data;
  ServiceOptions options;
  options.dataDir = data.path();
  options.passwordIterations = 1000;
  options.connections.maxConnectionsPerClient = 4;
  Service service(options);
  service.start();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawConnection>(service.port()));
    held.back()->send("GET");
  }
  // The four held connections use up the limit of 4. The fifth sends nothing and must still get
  // its 503, so the refusal cannot wait for a request.
  RawConnection fifth(service.port());
  EXPECT_EQ(RawConnection::status(fifth.receive("\r\n\r\n")), 503);
  held.clear();
  httplib::Client client("127.0.0.1", service.port());
  // The service notices the closed connections on its own time; a few tries.
  int status = 0;
  for (int i = 0; i < 50 && status != 200; ++i) {
    auto result = client.Get(std::string(yumbora::config::apiPath()) + "site-settings/");
    // A request that got no answer counts as 0, so the loop tries again.
    status = result ? result->status : 0;
  }
  EXPECT_EQ(status, 200);
}

TEST(SignInFlood, OtherRequestsGoOnWhilePasswordsAreHashed) {
  TempFolder data;
  ServiceOptions options;
  options.dataDir = data.path();
  options.passwordIterations = 400'000;  // a hash takes a good part of a second
  Service service(options);
  service.start();
  auto api = std::string(yumbora::config::apiPath());

  std::atomic<int> signInsLeft{4};
  std::vector<std::thread> flood;
  // The index is copied because the loop variable changes while the threads run; the rest is
  // captured by reference and outlives them thanks to the join below.
  for (int i = 0; i < 4; ++i)
    flood.emplace_back([&, i] {
      httplib::Client attacker("127.0.0.1", service.port());
      attacker.set_read_timeout(60, 0);
      attacker.Post(api + "users/login/", httplib::Params{{"username", "flood" + std::to_string(i) + "@yumbora.test"},
                                                          {"password", "wrong"}});
      --signInsLeft;
    });
  httplib::Client diner("127.0.0.1", service.port());
  int answered = 0;
  // Ends at 20 answers or when the last sign-in is done. If the hashing held up other requests,
  // the sign-ins would run out first and leave fewer than 20.
  while (signInsLeft > 0 && answered < 20) {
    auto result = diner.Get(api + "categories", httplib::Params{{"restaurant_id", "3"}}, httplib::Headers{});
    if (result && result->status == 200) ++answered;
  }
  for (auto& thread : flood) thread.join();
  EXPECT_EQ(answered, 20) << "answered while " << signInsLeft << " sign-ins were being hashed";
}

}  // namespace hostile_client_tests
}  // namespace standin::testing
