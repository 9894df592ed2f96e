// The front door's own faults: what an endpoint throws is told before its connection closes, every
// descriptor it opens is closed with it, and running out of descriptors makes it wait rather than spin.
#include <dirent.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <thread>

#include "RawConnection.h"
#include "service/FrontDoor.h"
#include "service/HttpLayer.h"
#include "tests/support/CallCost.h"

namespace standin::testing {
namespace front_door_tests {

using namespace std::chrono_literals;
using yumbora::testing::processCpuSeconds;

std::size_t openDescriptors() {
  std::size_t count = 0;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    while (::readdir(folder)) ++count;
    ::closedir(folder);
  }
  return count;
}

// A front door on a port of its own, answering through `process`, run on a thread of its own.
class RunningDoor {
public:
  explicit RunningDoor(FrontDoor::Process process, FrontDoorOptions options = {})
      : door_(std::make_unique<FrontDoor>(options, std::move(process))) {
    port_ = door_->bind(0);
    thread_ = std::thread([this] { door_->run(); });
  }
  ~RunningDoor() { close(); }
  void close() {
    if (!door_) return;
    door_->stop();
    thread_.join();
    door_.reset();
  }
  int port() const { return port_; }

private:
  std::unique_ptr<FrontDoor> door_;
  std::thread thread_;
  int port_ = 0;
};

// What is written to the standard error while it lives.
class CapturedErrors {
public:
  CapturedErrors() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~CapturedErrors() { std::cerr.rdbuf(old_); }
  std::string text() const { return captured_.str(); }

private:
  std::stringstream captured_;
  std::streambuf* old_;
};

TEST(FrontDoorFaults, AnEndpointsExceptionIsToldBeforeItsConnectionCloses) {
  CapturedErrors errors;
  {
    RunningDoor door(
        [](httplib::Stream&, bool, bool&) -> bool { throw std::runtime_error("the kitchen caught fire"); });
    RawConnection connection(door.port());
    connection.send("GET /orders/7?token=secret HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(connection.closedByService());
    EXPECT_EQ(connection.receive(), "") << "nothing half-written";
  }
  EXPECT_NE(errors.text().find("GET /orders/7: the kitchen caught fire"), std::string::npos) << errors.text();
  EXPECT_EQ(errors.text().find("secret"), std::string::npos) << "the query stays out of the log";
}

// Idle, half-sent and busy connections, the listening socket and the door's own: none outlives the door.
TEST(FrontDoorFaults, EveryDescriptorClosesWithTheDoor) {
  const auto before = openDescriptors();
  std::atomic<bool> release{false};
  std::atomic<int> busy{0};
  {
    HttpLayer layer;
    layer.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
      ++busy;
      while (!release) std::this_thread::yield();
      response.set_content("done", "text/plain");
    });
    RunningDoor door(
        [&](httplib::Stream& stream, bool close, bool& closed) { return layer.answer(stream, close, closed); });
    RawConnection idle(door.port());
    RawConnection halfSent(door.port());
    halfSent.send("GET /x HTTP/1.1\r\nHost:");
    RawConnection answered(door.port());
    answered.send("GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
    RawConnection waiting(door.port());
    waiting.send("GET /y HTTP/1.1\r\nHost: x\r\n\r\n");
    while (busy < 2) std::this_thread::yield();
    release = true;
    EXPECT_NE(answered.receive("done").find("done"), std::string::npos);
    door.close();
    EXPECT_TRUE(idle.closedByService());
    EXPECT_TRUE(halfSent.closedByService());
  }
  EXPECT_EQ(openDescriptors(), before);
}

// With no descriptor left, a waiting connection cannot be taken: the door leaves the listening socket alone
// for a moment instead of trying again at once, and takes the connection once descriptors are free again.
TEST(FrontDoorFaults, OutOfDescriptorsTheDoorWaitsInsteadOfSpinning) {
  HttpLayer layer;
  layer.Get(".*",
            [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
  FrontDoorOptions options;
  options.minWorkers = options.maxWorkers = 1;
  RunningDoor door(
      [&](httplib::Stream& stream, bool close, bool& closed) { return layer.answer(stream, close, closed); }, options);
  CapturedErrors errors;
  // Every thread and every road the test takes runs once before: the sanitizers check a type the first time
  // it is used, with a descriptor of their own. The connection stays open, so no descriptor comes free.
  RawConnection first(door.port());
  first.send("GET /x HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_NE(first.receive("ok").find("ok"), std::string::npos);
  std::cerr << "before the limit" << std::endl;
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  // The client's socket is made first; once it connects, the door has no descriptor to take it with.
  int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(client, 0);
  int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit lowered = limit;
  lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(door.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  const std::string request = "GET /x HTTP/1.1\r\nHost: x\r\n\r\n";
  const bool sent =
      ::send(client, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  const auto cpuBefore = processCpuSeconds();
  pollfd answer{client, POLLIN, 0};
  const int early = ::poll(&answer, 1, 400);
  const auto cpu = processCpuSeconds() - cpuBefore;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
  ASSERT_TRUE(connected && sent);
  EXPECT_EQ(early, 0) << "no descriptor to take it with";
  EXPECT_LT(cpu, 0.2) << "the door waited rather than tried without pause";
  EXPECT_EQ(::poll(&answer, 1, 10'000), 1) << "taken once descriptors are free";
  char reply[64] = {};
  EXPECT_GT(::recv(client, reply, sizeof reply - 1, 0), 0);
  EXPECT_EQ(std::string(reply).substr(0, 12), "HTTP/1.1 200");
  ::close(client);
  EXPECT_NE(errors.text().find("cannot take a connection"), std::string::npos) << errors.text();
}

}  // namespace front_door_tests
}  // namespace standin::testing
