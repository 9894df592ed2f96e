#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/FileDescriptor.h"
#include "service/RequestHead.h"
#include "service/WorkerPool.h"

namespace httplib {
class Stream;
}

namespace standin {

struct FrontDoorOptions {
  RequestLimits limits;
  // From a request's first byte until its last body byte has arrived. The
  // endpoint's own run time does not count, so an endpoint may wait.
  std::chrono::milliseconds requestDeadline{10'000};
  std::chrono::milliseconds idleTimeout{5'000};    // a kept-alive connection between requests
  std::chrono::milliseconds writeTimeout{10'000};  // for writing one answer
  std::size_t maxConnections = 1024;
  std::size_t maxConnectionsPerClient = 128;  // per client address
  // Request bodies still arriving, by the lengths they announce: in all and per client address. A body
  // that would go over is refused (503) before any of it is buffered.
  std::size_t maxBufferedBodyBytes = 64 << 20;
  std::size_t maxBufferedBodyBytesPerClient = 16 << 20;
  std::size_t minWorkers = 8;
  std::size_t maxWorkers = 64;
};

// Accepts the connections on loopback and reads each request on one event
// thread, under the limits and the deadline, before a worker sees any of it.
// A client that sends slowly, or too much, costs a buffer, never a worker.
// Complete requests go to the worker pool, which answers them through
// `Process` (the HTTP layer) on the same connection; a kept-alive connection
// then returns to the event thread for its next request.
class FrontDoor {
public:
  // A request that waits for something to happen before it is answered (a long poll): it is held on the
  // event thread, costing no worker, until `ready` (asked on the event thread, so it must be quick) says
  // yes after a wake(), or `wait` has passed; then it goes to a worker like any other request.
  struct LongPoll {
    std::chrono::milliseconds wait{0};
    std::function<bool()> ready;
  };
  // The long poll a request is, from its method and address; nothing for an ordinary request.
  using LongPolls = std::function<std::optional<LongPoll>(std::string_view method, std::string_view target)>;

  // Answers the one complete request `stream` holds. False when the
  // connection must close (the answer could not be written, say);
  // `connectionClosed` is set when the request asked to close it.
  using Process = std::function<bool(httplib::Stream& stream, bool closeConnection, bool& connectionClosed)>;

  FrontDoor(FrontDoorOptions options, Process process, LongPolls longPolls = {});
  ~FrontDoor();
  FrontDoor(const FrontDoor&) = delete;
  FrontDoor& operator=(const FrontDoor&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port) and gives the port. Throws
  // std::runtime_error when it cannot.
  int bind(int port);
  // Serves until stop(); requests under way are answered first.
  void run();
  void stop();
  // Something a long poll may wait for has happened: the waiting ones are asked again. Safe from any thread.
  void wake();

private:
  struct Connection;
  using Clock = std::chrono::steady_clock;

  void acceptAll();
  void pauseAccepting();
  void resumeAccepting(Clock::time_point now);
  void onReadable(Connection& connection);
  void advance(Connection& connection);
  void dispatch(Connection& connection);
  void post(Connection& connection, std::string request);
  void refuse(Connection& connection, int status, const std::string& message);
  void finishReturned();
  void expire(Clock::time_point now);
  void close(int fd);
  int nextTimeoutMs(Clock::time_point now) const;
  void returned(int fd, bool keep);
  void signal();
  bool watch(int fd);
  bool makeRoom(const std::string& client);
  bool reserveBody(Connection& connection);
  void releaseBody(Connection& connection);
  void recheckWaiting();

  FrontDoorOptions options_;
  Process process_;
  LongPolls longPolls_;
  FileDescriptor listen_;
  FileDescriptor epoll_;
  FileDescriptor wake_;
  std::atomic<bool> stopping_{false};
  bool listening_ = false;
  // Out of descriptors: the listening socket is left alone until then, rather than waking the loop at once.
  std::optional<Clock::time_point> acceptPausedUntil_;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::size_t> perClient_;
  std::unordered_map<std::string, std::size_t> bufferedPerClient_;
  std::size_t buffered_ = 0;
  std::atomic<bool> wakeWaiting_{false};
  std::size_t busy_ = 0;
  std::mutex returnedMutex_;
  std::vector<std::pair<int, bool>> returned_;
  std::unique_ptr<WorkerPool> workers_;
};

}  // namespace standin
