// What one client (or a few) may take of what every client shares: workers, connection slots, buffered
// bodies, registrations, and the stack of the JSON reader.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "RawConnection.h"
#include "ServiceFixture.h"
#include "service/NeighbourServices.h"

namespace standin::testing {
namespace shared_limits_tests {

// A connection from another loopback address (127.0.0.x), as another client would come.
int connectFrom(int lastByte, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one and several connections can come from the
  // same address.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(0x7f000000u | static_cast<std::uint32_t>(lastByte));
  ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    // The socket is already closed on this path; on success the caller owns the descriptor and
    // must close it.
    return -1;
  }
  return fd;
}

// Everything the service sends on `fd` within `timeout`, up to the end of the head.
std::string answerOn(int fd, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  // Returns whatever has arrived when the head is complete, the time is up or the connection ends.
  // An empty string therefore means that no answer came, and bytes after the head may be included.
  std::string received;
  auto end = std::chrono::steady_clock::now() + timeout;
  while (received.find("\r\n\r\n") == std::string::npos) {
    // The time left is worked out again on each round, so an answer arriving in small pieces
    // cannot stretch the total wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    pollfd waiting{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    auto n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the service closed the connection and a negative value means an error such as a
    // reset; what came before is still returned.
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  return received;
}

// Without MSG_NOSIGNAL, writing to a connection the service has already closed would raise SIGPIPE
// and end the whole test program.
void sendAll(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// A depth of 3 gives "[[[]]]": valid JSON at any depth, so a refusal can only be about the
// nesting.
std::string deepValue(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class SharedLimitsTest : public ServiceTest {
protected:
  // Hides the fixture's get(): here it only builds the text of a request for a raw connection and
  // sends nothing.
  static std::string get(const std::string& target) { return "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n"; }
};

TEST_F(SharedLimitsTest, ADeepValueAnywhereInABasketOrScriptIsRefusedWithoutHarm) {
  startService();
  ASSERT_EQ(signIn().status, 200);
  // The line is an ordinary basket line except for the extra member "x", which holds arrays nested
  // 100,000 deep. A reader that recursed once per level could run out of stack and take the
  // process down.
  const auto deepLine = R"([{"menu_id":6,"quantity":1,"x":)" + deepValue(100'000) + "}]";
  struct Case {
    const char* path;
    const char* field;
    std::string value;
  } cases[] = {
      {"order/offer-check/", "carts", deepLine},
      {"cart/cart-bulk/", "carts", deepLine},
      {"orders/", "carts", deepLine},
      {"/test-mode/cart", "lines", deepValue(100'000)},
  };
  for (const auto& c : cases) {
    // One form carries the fields for all four endpoints, so the cases differ only in the path and
    // in the field holding the deep value.
    httplib::MultipartFormDataItems form{{c.field, c.value, "", ""},
                                         {"restaurant_id", "1", "", ""},
                                         {"order_type", "pickup", "", ""},
                                         {"customer_id", "1", "", ""}};
    // Paths with a leading slash are test-mode routes outside the API prefix and are used as they
    // stand.
    std::string path = c.path[0] == '/' ? c.path : api(c.path);
    auto reply = toReply(client->Post(path, sessionHeaders(), form));
    EXPECT_EQ(reply.status, 400) << c.path << ": " << reply.raw.substr(0, 200);
    // A crash would make every later case fail too, so the test stops at the first path that
    // brings the service down.
    ASSERT_TRUE(stillServes()) << c.path;
  }
  // Here the deep value sits in the JSON request body itself, not in JSON text inside a form
  // field.
  auto push =
      toReply(client->Post("/test-mode/push/send", R"({"payload":)" + deepValue(100'000) + "}", "application/json"));
  EXPECT_EQ(push.status, 400);
  EXPECT_TRUE(stillServes());

  // The same line with 20 levels must pass, which shows that the depth was refused above and not
  // the unknown member.
  auto shallow = R"([{"menu_id":6,"quantity":1,"x":)" + deepValue(20) + "}]";
  auto fine = postForm(api("cart/cart-bulk/"), httplib::Params{{"carts", shallow}});
  EXPECT_EQ(fine.status, 200) << "a little nesting is kept: " << fine.raw;
}

TEST_F(SharedLimitsTest, LongPollsWaitWithoutHoldingAWorker) {
  auto o = options();
  // With 8 workers, 64 polls that each held one would leave none for the request below.
  o.connections.maxWorkers = 8;
  startService(o);
  // The neighbouring services answer plain JSON.
  auto plain = [](const httplib::Result& result) {
    return result ? Json::parse(result->body, nullptr, false) : Json();
  };
  auto device =
      plain(client->Post("/push/v1/register", R"({"installation_id":"phone"})", "application/json")).value("token", "");
  ASSERT_FALSE(device.empty());

  // 64 polls, each more than the workers: 48 listens (one with a wait far beyond any clock) and 16 push polls.
  std::vector<std::unique_ptr<RawConnection>> polls;
  // Polls 0 to 47 listen for a config version above 999, which this test never reaches; polls 48
  // to 63 wait for a push to the registered device.
  for (int i = 0; i < 64; ++i) {
    polls.push_back(std::make_unique<RawConnection>(service->port()));
    if (i < 48)
      polls.back()->send(
          get("/remote-config/v1/listen?after=999&wait=" + std::string(i == 0 ? "999999999999999999" : "25")));
    else
      polls.back()->send(get("/push/v1/poll?token=" + device + "&after=0&wait=25"));
  }
  auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(stillServes()) << "the 65th request is answered while 64 polls wait";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // Poll 0 asked for the enormous wait. A timeout of zero only looks at what has already arrived,
  // so an overflow that ended the wait at once would show here.
  EXPECT_TRUE(polls.front()->receive("\r\n\r\n", std::chrono::milliseconds(0)).empty()) << "still waiting";

  // One push must wake all 16 polls waiting on the same device token.
  auto sent =
      client->Post("/test-mode/push/send", R"({"token":")" + device + R"(","payload":{"n":1}})", "application/json");
  ASSERT_TRUE(sent && sent->status == 200);
  for (int i = 48; i < 64; ++i) EXPECT_EQ(RawConnection::status(polls[i]->receive("\r\n\r\n")), 200) << i;
  ASSERT_EQ(toReply(client->Post("/test-mode/remote-config", R"({"values":{"k":"v"}})", "application/json")).status,
            204);
  // The version is 2 now, not above 999: the listens wait on. A wait far beyond any clock is only the longest.
  auto early = client->Get("/remote-config/v1/listen?after=0&wait=999999999999999999");
  // Version 2 is already above 0, so this listen is answered without waiting, however long a wait
  // it asks for.
  ASSERT_TRUE(early && early->status == 200);
  EXPECT_EQ(plain(early).value("version", 0), 2);
  // The 48 listens are still waiting when their connections are dropped; the service must cope
  // with clients that leave in the middle of a poll.
  polls.clear();
  EXPECT_TRUE(stillServes());
}

TEST_F(SharedLimitsTest, ClientsFillingTheTableMakeRoomForAnother) {
  auto o = options();
  // Two clients with 4 connections each fill the table of 8 exactly, and both stand at their own
  // limit.
  o.connections.maxConnections = 8;
  o.connections.maxConnectionsPerClient = 4;
  startService(o);
  std::vector<int> trickling;
  for (int address : {2, 3})
    for (int i = 0; i < 4; ++i) {
      trickling.push_back(connectFrom(address, service->port()));
      ASSERT_GE(trickling.back(), 0);
      // The request line is never finished, so each connection keeps its slot without becoming a
      // request that can be answered.
      sendAll(trickling.back(), "GET /");
    }
  // The service takes in the connections on its own time: a request on each shows they are all in.
  int fifth = connectFrom(2, service->port());
  EXPECT_EQ(RawConnection::status(answerOn(fifth)), 503) << "a client at its own limit";
  ::close(fifth);
  EXPECT_TRUE(stillServes()) << "a new client gets in; the oldest trickler of the fullest client goes";
  int dropped = 0;
  // A zero poll timeout sees only what has already happened: a connection that is still held has
  // nothing to read, while a dropped one reports its end or an error.
  for (int fd : trickling) {
    pollfd waiting{fd, POLLIN, 0};
    char byte;
    // Closed (or reset, when the service had not read all it was sent yet).
    if (::poll(&waiting, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0) ++dropped;
    ::close(fd);
  }
  EXPECT_EQ(dropped, 1);
}

TEST_F(SharedLimitsTest, BodiesStillArrivingAreBoundedPerClientAndInAll) {
  auto o = options();
  // The two limits, 4 MiB in all and 2 MiB per client, are chosen so that bodies of 1 MiB reach
  // each of them after a whole number of requests.
  o.connections.maxBufferedBodyBytes = 4 << 20;
  o.connections.maxBufferedBodyBytesPerClient = 2 << 20;
  startService(o);
  auto halfSent = [this](int address) {
    int fd = connectFrom(address, service->port());
    // A profile update takes a photo: its route takes a body this large.
    std::string head = "POST " + api("users/1") +
                       " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
                       std::to_string(1 << 20) + "\r\n\r\n";
    // Only 1,000 bytes of the announced 1,048,576 are sent, so the request stays unfinished and
    // keeps its room until the connection is closed.
    sendAll(fd, head + std::string(1000, 'x'));
    return fd;
  };
  // The order matters. Address 2 takes 2 MiB and its third body breaks the limit per client;
  // address 3 takes another 2 MiB, which makes 4 in all; address 4 holds nothing yet and is
  // refused by the total.
  struct Case {
    int address;
    bool refused;
  } cases[] = {{2, false}, {2, false}, {2, true}, {3, false}, {3, false}, {4, true}};
  std::vector<int> held;
  for (const auto& c : cases) {
    held.push_back(halfSent(c.address));
    // A refusal ends the wait as soon as its head arrives, so 5 seconds is only an upper bound.
    // For an accepted body silence is the expected result, and 300 ms of it is enough; the empty
    // answer then counts as status 0.
    auto answer = answerOn(held.back(), std::chrono::milliseconds(c.refused ? 5000 : 300));
    EXPECT_EQ(RawConnection::status(answer), c.refused ? 503 : 0) << "127.0.0." << c.address << ": " << answer;
  }
  EXPECT_TRUE(stillServes()) << "a request sent whole needs no room";
  // The connections are kept until now because closing one earlier would free its room and change
  // the later cases.
  for (int fd : held) ::close(fd);
}

TEST_F(SharedLimitsTest, EachRouteTakesABodyOnlyUpToItsOwnLimit) {
  startService();
  // Announced with "Expect: 100-continue": the service answers from the head alone, before any body byte.
  struct Case {
    const char* method;
    std::string path;
    const char* type;
    std::size_t length;
    // The cases show that the limit depends on path, method and content type together: orders/
    // awaits 200,000 bytes as a POST form but refuses the same length as a PUT. For chat/ the edge
    // is exact: 1,048,576 bytes are awaited and one more is refused.
    int status;  // 100: the body is awaited
  } cases[] = {
      {"POST", api("users/login/"), "multipart/form-data; boundary=b", 100'000, 413},
      {"POST", api("users/login/"), "application/x-www-form-urlencoded", 8 * 1024, 100},
      {"POST", api("users/1"), "multipart/form-data; boundary=b", 900'000, 100},
      {"POST", api("chat/"), "multipart/form-data; boundary=b", 1 << 20, 100},
      {"POST", api("chat/"), "multipart/form-data; boundary=b", (1 << 20) + 1, 413},
      {"POST", api("orders/"), "application/x-www-form-urlencoded", 200'000, 100},
      {"POST", api("orders/"), "multipart/form-data; boundary=b", 300'000, 413},
      {"PUT", api("orders/"), "multipart/form-data; boundary=b", 200'000, 413},
      {"GET", api("site-settings/?x=1"), "multipart/form-data; boundary=b", 100'000, 413},
      {"POST", "/test-mode/script", "application/json", 1 << 20, 100},
      {"POST", "/push/v1/register", "application/json", 100'000, 413},
      {"POST", "/payments/v1/payment_methods", "application/x-www-form-urlencoded", 100'000, 413},
      {"POST", api("no/such/route"), "multipart/form-data; boundary=b", 100'000, 413},
  };
  for (const auto& c : cases) {
    // A new connection for each case, because after a 100 the service goes on waiting for a body
    // that never comes.
    RawConnection connection(service->port());
    connection.send(std::string(c.method) + " " + c.path + " HTTP/1.1\r\nHost: x\r\nContent-Type: " + c.type +
                    "\r\nContent-Length: " + std::to_string(c.length) + "\r\nExpect: 100-continue\r\n\r\n");
    auto answer = connection.receive("\r\n\r\n");
    EXPECT_EQ(RawConnection::status(answer), c.status) << c.method << " " << c.path << " " << c.length;
  }
  EXPECT_TRUE(stillServes());
}

TEST_F(SharedLimitsTest, PushRegistrationsFromOneAddressAreBounded) {
  startService();
  std::size_t registered = 0;
  // Tries 50 devices more than the limit from one address; an empty token means the registration
  // was refused.
  for (std::size_t i = 0; i < PushChannel::kNewDevicesPerClient + 50; ++i)
    if (!service->neighbours().pushes.registerDevice("device-" + std::to_string(i), "127.0.0.9").empty()) ++registered;
  EXPECT_EQ(registered, PushChannel::kNewDevicesPerClient);
  // The count held by the channel must agree with the tokens handed out, so a refused device
  // leaves no entry behind.
  EXPECT_EQ(service->neighbours().pushes.deviceCount(), PushChannel::kNewDevicesPerClient);
  EXPECT_FALSE(service->neighbours().pushes.registerDevice("device-0", "127.0.0.9").empty())
      << "a device registered already gets its token again";
  auto mine = toReply(client->Post("/push/v1/register", R"({"installation_id":"mine"})", "application/json"));
  EXPECT_EQ(mine.status, 200) << "another address still registers";
  EXPECT_EQ(service->neighbours().pushes.deviceCount(), PushChannel::kNewDevicesPerClient + 1);
}

}  // namespace shared_limits_tests
}  // namespace standin::testing
