/*
 * Runs a loopback HTTP front end: one epoll loop accepts connections, gathers each request in
 * memory and hands it whole to a worker pool. A connection goes from Idle to Reading, perhaps
 * Waiting, then Busy while a worker writes the answer; the worker reports back through a
 * mutex-guarded list and an eventfd, and the loop makes the connection Idle again or closes it.
 * The connection table, counts and budgets belong to the loop's thread and carry no lock; other
 * threads reach it through the atomic flags, the list and the eventfd. bind() must succeed before
 * run().
 */
#include "service/FrontDoor.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace standin {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// How long a refused connection stays open in Draining, at the longest, for its client to read the
// answer.
constexpr auto kDrainTime = std::chrono::seconds(2);
// The pause before the listening socket is watched again after descriptors or memory ran out, and
// between failed tries to watch it.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// What a system call that failed was for, and the system's reason.
void logFailure(const std::string& what, int error = errno) {
  std::cerr << "yumbora-service: " << what << ": " << std::strerror(error) << std::endl;
}

// The default argument reads errno at the call, so the failed system call must be the last one
// made before it.
std::runtime_error failure(const std::string& what, int error = errno) {
  return std::runtime_error(what + ": " + std::strerror(error));
}

// `port` may be null when only the address is wanted. For a family other than IPv4 and IPv6 the
// text is empty and `port` keeps its value.
std::string addressText(const sockaddr_storage& address, int* port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    if (port) *port = ntohs(in.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    if (port) *port = ntohs(in6.sin6_port);
  }
  return text;
}

std::string statusText(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// Builds the whole response as one string. The length counts the bytes of the JSON body: the
// message "Hi" gives {"message":"Hi"}, so Content-Length is 16. It announces a close because the
// callers end the connection after it.
std::string plainAnswer(int status, const std::string& message) {
  std::string body = nlohmann::json{{"message", message}}.dump();
  return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// For the short answers the front door writes itself, which fit a fresh socket's buffer: whether they went
// whole.
bool sendNow(int fd, const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a SIGPIPE, which
  // would by default end the process.
  auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return sent == static_cast<ssize_t>(bytes.size());
}

// The address without its query, which may carry a token: what a log line may name.
std::string_view pathOf(std::string_view target) { return target.substr(0, target.find('?')); }

// One complete request, already read, on its connection: the HTTP layer reads
// it from memory and writes the answer to the socket.
class BufferedSocketStream : public httplib::Stream {
public:
  BufferedSocketStream(int fd, std::string request, std::chrono::milliseconds writeTimeout)
      : fd_(fd), request_(std::move(request)), writeTimeout_(writeTimeout) {}

  bool is_readable() const override { return position_ < request_.size(); }
  bool is_writable() const override { return !failed_; }

  ssize_t read(char* ptr, size_t size) override {
    // With 500 bytes held and 480 read, a call for 100 gets the last 20; the next gets 0, the end
    // of the stream.
    auto count = std::min(size, request_.size() - position_);
    std::memcpy(ptr, request_.data() + position_, count);
    position_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
    // The time limit covers the whole call, not each send, so a client that takes a few bytes at a
    // time cannot stretch it.
    auto until = std::chrono::steady_clock::now() + writeTimeout_;
    std::size_t sent = 0;
    while (sent < size && !failed_) {
      auto n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      // The socket is non-blocking, so a full send buffer shows up as EAGAIN; poll then waits for
      // room for the time left. When poll times out, the loop tries one more send, and if that
      // finds no room either, no time is left and the write fails.
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left.count() > 0) {
        pollfd waiting{fd_, POLLOUT, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) >= 0 || errno == EINTR) continue;
      }
      // A failure is final for this stream: part of the answer may be out already, so later writes
      // give -1 without sending.
      failed_ = true;
    }
    return failed_ ? -1 : static_cast<ssize_t>(size);
  }

  // Empty when the socket cannot say (the client is gone).
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, &port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) ip = addressText(address, &port);
  }
  socket_t socket() const override { return fd_; }

private:
  int fd_;
  std::string request_;
  std::size_t position_ = 0;
  std::chrono::milliseconds writeTimeout_;
  bool failed_ = false;
};

}  // namespace

// The loop's record of one client socket. `phase` decides who may use the socket and what
// `deadline` means; while Busy the deadline is ignored, as the worker's write has its own limit.
struct FrontDoor::Connection {
  enum class Phase {
    Idle,      // kept alive, waiting for a request
    Reading,   // part of a request has arrived
    Busy,      // a worker answers it
    Waiting,   // a long poll, held until what it waits for happens or its wait is over
    Draining,  // refused: what the client still sends is read and dropped
  };
  FileDescriptor socket;
  std::string client;
  // Bytes received but not yet dispatched. After a request is cut from the front, the start of the
  // next one may remain.
  std::string in;
  Phase phase = Phase::Idle;
  // When the current phase runs out: the idle time, the request's arrival, the long poll's wait or
  // the draining.
  Clock::time_point deadline;
  // Set once on accepting; makeRoom() compares it to find the oldest connection.
  Clock::time_point opened;
  RequestHead head;
  bool continueSent = false;
  std::size_t reservedBody = 0;  // body bytes counted against the buffer budgets
  std::string waitingRequest;    // while Waiting
  std::function<bool()> ready;   // while Waiting

  int fd() const { return socket.get(); }
};

FrontDoor::FrontDoor(FrontDoorOptions options, Process process, LongPolls longPolls)
    : options_(std::move(options)), process_(std::move(process)), longPolls_(std::move(longPolls)) {}

FrontDoor::~FrontDoor() {
  // This only raises the flag and wakes the loop, without waiting for run() to return, so run()
  // must have ended before the object is destroyed.
  stop();
  // The workers end before the connections they write to are closed.
  if (workers_) workers_->shutdown();
}

int FrontDoor::bind(int port) {
  // Non-blocking, so that acceptAll() can take connections until none is left and then get EAGAIN
  // instead of hanging the loop.
  listen_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!listen_) throw failure("cannot open a socket");
  int on = 1;
  if (::setsockopt(listen_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    throw failure("cannot reuse the address of a socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listen_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_.get(), 512) != 0)
    throw failure("cannot listen on 127.0.0.1:" + std::to_string(port));
  socklen_t length = sizeof address;
  // With port 0 the system has chosen the port by now, so it is read back from the socket for the
  // return value.
  if (::getsockname(listen_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw failure("cannot tell the port listened on");

  epoll_.reset(::epoll_create1(EPOLL_CLOEXEC));
  if (!epoll_) throw failure("cannot watch the connections");
  // The eventfd lets other threads end the loop's epoll_wait. It is non-blocking so that neither a
  // read nor a write on it can hold up a thread.
  wake_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!wake_) throw failure("cannot make the front door's wake-up");
  for (int fd : {listen_.get(), wake_.get()}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event) != 0) throw failure("cannot watch the connections");
  }
  listening_ = true;
  workers_ = std::make_unique<WorkerPool>(options_.minWorkers, options_.maxWorkers);
  return ntohs(address.sin_port);
}

void FrontDoor::signal() {
  // Before bind() there is no eventfd to write to. A stop() made then still counts, since run()
  // looks at the flag first.
  if (!wake_) return;
  std::uint64_t one = 1;
  // A full counter (EAGAIN) wakes the loop as well as one more would.
  if (::write(wake_.get(), &one, sizeof one) < 0 && errno != EAGAIN) logFailure("cannot wake the front door");
}

void FrontDoor::stop() {
  // The flag is set before the signal, so the loop that wakes up sees it. The same order holds in
  // wake().
  stopping_ = true;
  signal();
}

void FrontDoor::wake() {
  wakeWaiting_ = true;
  signal();
}

// The time epoll_wait may sleep: until the nearest deadline or the end of an accept pause, and
// about a second at most.
int FrontDoor::nextTimeoutMs(Clock::time_point now) const {
  auto nearest = now + std::chrono::seconds(1);
  if (acceptPausedUntil_) nearest = std::min(nearest, *acceptPausedUntil_);
  for (const auto& [fd, connection] : connections_)
    if (connection->phase != Connection::Phase::Busy) nearest = std::min(nearest, connection->deadline);
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count();
  // The cast drops fractions, so 1 ms is added to wake after the deadline rather than just before
  // it: 250.7 ms left gives 251. A deadline already passed by 30 ms gives 1.
  return static_cast<int>(std::max<std::int64_t>(wait, 0) + 1);
}

void FrontDoor::run() {
  std::vector<epoll_event> events(256);
  bool closing = false;
  while (true) {
    // Runs once, in the first round that sees the stop. Afterwards only Busy connections are left,
    // and the loop goes on until their workers have reported back.
    if (stopping_ && !closing) {
      closing = true;
      acceptPausedUntil_.reset();
      // While accepting is paused the socket is not in the watched set, and removing it again
      // would fail; `listening_` tells the two cases apart.
      if (listening_ && ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, listen_.get(), nullptr) != 0)
        logFailure("cannot stop watching the listening socket");
      listening_ = false;
      // Collected first and handled after the loop, because close() and post() can erase from the
      // map being walked.
      std::vector<int> idle;
      std::vector<Connection*> waiting;
      for (const auto& [fd, connection] : connections_) {
        if (connection->phase == Connection::Phase::Waiting)
          waiting.push_back(connection.get());
        else if (connection->phase != Connection::Phase::Busy)
          idle.push_back(fd);
      }
      for (int fd : idle) close(fd);
      // Waiting long polls are answered with what there is now.
      for (auto* connection : waiting) post(*connection, std::move(connection->waitingRequest));
    }
    // Checked before each wait: `busy_` falls to 0 only once finishReturned() has taken in the
    // last worker's report, so no worker still uses a socket when the table is cleared below.
    if (stopping_ && busy_ == 0) break;
    int count = ::epoll_wait(epoll_.get(), events.data(), static_cast<int>(events.size()), nextTimeoutMs(Clock::now()));
    if (count < 0) {
      if (errno == EINTR) continue;
      // Nothing more can be watched: the requests under way are answered, then the door closes.
      logFailure("cannot wait for the connections");
      stopping_ = true;
      workers_->shutdown();
      break;
    }
    for (int i = 0; i < count; ++i) {
      int fd = events[i].data.fd;
      if (fd == listen_.get()) {
        acceptAll();
      } else if (fd == wake_.get()) {
        // One read resets the counter, however many signals it holds. It comes before the list and
        // the flag are looked at, so a signal sent during that work wakes the loop again.
        std::uint64_t value;
        if (::read(wake_.get(), &value, sizeof value) < 0 && errno != EAGAIN) logFailure("cannot read the wake-up");
        finishReturned();
        // The flag is cleared before the waiting polls are asked, so a wake() that comes while
        // they are asked leads to another round.
        if (wakeWaiting_.exchange(false)) recheckWaiting();
      } else if (auto found = connections_.find(fd); found != connections_.end()) {
        onReadable(*found->second);
      }
    }
    auto now = Clock::now();
    resumeAccepting(now);
    expire(now);
  }
  connections_.clear();
  perClient_.clear();
  bufferedPerClient_.clear();
  buffered_ = 0;
}

void FrontDoor::acceptAll() {
  while (true) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    FileDescriptor socket(
        ::accept4(listen_.get(), reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket) {
      // Saved at once, because later calls may overwrite errno.
      int error = errno;
      if (error == EAGAIN || error == EWOULDBLOCK) return;
      // A connection that went before it was taken, or a signal: the next one is taken.
      if (error == EINTR || error == ECONNABORTED || error == EPROTO) continue;
      logFailure("cannot take a connection", error);
      // Out of descriptors or memory the socket stays readable: watched, it would wake the loop at once.
      if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) pauseAccepting();
      return;
    }
    auto client = addressText(address, nullptr);
    // makeRoom() may close another connection to admit this one. Whoever is refused gets the 503
    // directly, without entering the table or the counts.
    if (stopping_ || !makeRoom(client)) {
      sendNow(socket.get(), plainAnswer(503, "Too many connections; please try again shortly."));
      continue;
    }
    int on = 1;
    if (::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
      logFailure("cannot set a connection to send at once");
      continue;
    }
    if (!watch(socket.get())) continue;
    auto connection = std::make_unique<Connection>();
    connection->client = client;
    connection->opened = Clock::now();
    connection->deadline = connection->opened + options_.idleTimeout;
    connection->socket = std::move(socket);
    // Counted only after the steps that can turn the connection away, so those need not undo it.
    // close() takes the count back.
    ++perClient_[client];
    // fd() is read before the connection is moved: both arguments are evaluated first, and
    // std::move itself moves nothing.
    connections_.emplace(connection->fd(), std::move(connection));
  }
}

bool FrontDoor::watch(int fd) {
  epoll_event event{};
  // Level-triggered: bytes left in the socket after one read raise the event again, so each event
  // needs just one recv.
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.fd = fd;
  if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event) == 0) return true;
  logFailure("cannot watch a connection");
  return false;
}

void FrontDoor::pauseAccepting() {
  if (!listening_) return;
  if (::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, listen_.get(), nullptr) != 0) {
    logFailure("cannot stop watching the listening socket");
    return;
  }
  // Set only when the socket has really left the watched set; resumeAccepting() puts it back once
  // the pause is over.
  listening_ = false;
  acceptPausedUntil_ = Clock::now() + kAcceptPause;
}

void FrontDoor::resumeAccepting(Clock::time_point now) {
  if (!acceptPausedUntil_ || now < *acceptPausedUntil_ || stopping_) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listen_.get();
  if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, listen_.get(), &event) != 0) {
    logFailure("cannot watch the listening socket again");
    // A failed try is put off by another pause instead of being repeated in each round.
    acceptPausedUntil_ = now + kAcceptPause;
    return;
  }
  acceptPausedUntil_.reset();
  listening_ = true;
}

void FrontDoor::onReadable(Connection& connection) {
  char buffer[kReadChunk];
  // One chunk per event, so a large upload shares the loop with the others: 40 KiB takes at least
  // three reads.
  auto n = ::recv(connection.fd(), buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  // Zero means the client has finished sending. The connection is closed then, even one that holds
  // a long poll, which is still watched for this.
  if (n <= 0) return close(connection.fd());
  if (connection.phase == Connection::Phase::Draining) return;
  connection.in.append(buffer, static_cast<std::size_t>(n));
  advance(connection);
}

// A client at its own limit is refused. A full table makes room by closing the oldest connection that waits
// for its client (idle, or with a request still arriving) of the client that holds the most, so clients
// filling the table together cannot keep another out.
bool FrontDoor::makeRoom(const std::string& client) {
  bool full = connections_.size() >= options_.maxConnections;
  auto mine = perClient_.find(client);
  bool clientFull = mine != perClient_.end() && mine->second >= options_.maxConnectionsPerClient;
  if (clientFull) return false;
  if (!full) return true;
  // The count for choosing the holder takes in Busy and Waiting connections, though these are not
  // closed. If the holder has no other kind, the newcomer is refused.
  std::string holder = client;
  std::size_t most = 0;
  for (const auto& [address, count] : perClient_)
    if (count > most) {
      most = count;
      holder = address;
    }
  Connection* oldest = nullptr;
  for (const auto& [fd, connection] : connections_) {
    auto phase = connection->phase;
    if (connection->client != holder || phase == Connection::Phase::Busy || phase == Connection::Phase::Waiting)
      continue;
    if (!oldest || connection->opened < oldest->opened) oldest = connection.get();
  }
  if (!oldest) return false;
  close(oldest->fd());
  return true;
}

bool FrontDoor::reserveBody(Connection& connection) {
  // Called for each chunk of a body, but the length is counted once per request.
  if (connection.reservedBody > 0) return true;
  auto bytes = connection.head.bodyBytes;
  auto& mine = bufferedPerClient_[connection.client];
  // The whole announced length is counted, not what has come so far. With 16 MiB per client, a
  // first body of 10 MiB is taken and a second of 10 MiB beside it is refused, as 20 exceeds 16.
  if (buffered_ + bytes > options_.maxBufferedBodyBytes || mine + bytes > options_.maxBufferedBodyBytesPerClient) {
    // The lookup above made an entry if there was none; a zero one is removed so that refused
    // clients leave nothing behind.
    if (mine == 0) bufferedPerClient_.erase(connection.client);
    return false;
  }
  mine += bytes;
  buffered_ += bytes;
  connection.reservedBody = bytes;
  return true;
}

void FrontDoor::releaseBody(Connection& connection) {
  if (connection.reservedBody == 0) return;
  buffered_ -= connection.reservedBody;
  auto found = bufferedPerClient_.find(connection.client);
  if (found != bufferedPerClient_.end() && (found->second -= connection.reservedBody) == 0)
    bufferedPerClient_.erase(found);
  // Zero makes a further call harmless, as when refuse() has released the body and close()
  // follows.
  connection.reservedBody = 0;
}

// Takes the buffered bytes as far as they go: starts a request, reads its head, waits for its
// body, then dispatches it. It may close and free the connection, so callers must not use it
// afterwards.
void FrontDoor::advance(Connection& connection) {
  if (connection.in.empty() || connection.phase == Connection::Phase::Waiting ||
      connection.phase == Connection::Phase::Busy || connection.phase == Connection::Phase::Draining)
    return;
  if (connection.phase == Connection::Phase::Idle) {
    connection.phase = Connection::Phase::Reading;
    // Runs from the first byte and is not extended by later ones, so a client sending a byte at a
    // time still meets it.
    connection.deadline = Clock::now() + options_.requestDeadline;
    connection.head = {};
    connection.continueSent = false;
  }
  // An incomplete head is inspected again from the start with each chunk; a complete one is kept
  // while the body arrives.
  if (connection.head.state != RequestHead::State::Complete) {
    connection.head = RequestHead::inspect(connection.in, options_.limits);
    if (connection.head.state == RequestHead::State::Refused)
      return refuse(connection, connection.head.status, connection.head.message);
    if (connection.head.state == RequestHead::State::Incomplete) return;
  }
  const auto& head = connection.head;
  std::size_t total = head.headBytes + head.bodyBytes;
  // With a head of 200 bytes and a body of 1000, 700 bytes wait for more, while 1300 dispatch the
  // request and leave 100 for the next. A body that is already here in full needs no reservation.
  if (connection.in.size() < total) {
    if (!reserveBody(connection))
      return refuse(connection, 503, "The service is taking in too much at once; please try again shortly.");
    // The client may hold its body back until it gets this line, so it goes out once, after the
    // body has found room in the budgets.
    if (head.expectsContinue && !connection.continueSent) {
      if (!sendNow(connection.fd(), "HTTP/1.1 100 Continue\r\n\r\n")) return close(connection.fd());
      connection.continueSent = true;
    }
    return;
  }
  dispatch(connection);
}

// The HTTP layer is handed the head as the front door read it, written out again, and the body: it can find
// in it no line, header or end the front door did not.
void FrontDoor::dispatch(Connection& connection) {
  const auto& head = connection.head;
  std::string request = head.rebuilt();
  request.append(connection.in, head.headBytes, head.bodyBytes);
  // Just this request is cut off; bytes of a following one stay until finishReturned() comes back
  // to them.
  connection.in.erase(0, head.headBytes + head.bodyBytes);
  releaseBody(connection);
  if (longPolls_ && !stopping_) {
    // `ready` is asked once here, so a poll whose event has already happened goes straight to a
    // worker.
    if (auto poll = longPolls_(head.method, head.target);
        poll && poll->wait.count() > 0 && poll->ready && !poll->ready()) {
      connection.phase = Connection::Phase::Waiting;
      connection.deadline = Clock::now() + poll->wait;
      connection.waitingRequest = std::move(request);
      connection.ready = std::move(poll->ready);
      return;
    }
  }
  post(connection, std::move(request));
}

void FrontDoor::recheckWaiting() {
  std::vector<Connection*> due;
  for (const auto& [fd, connection] : connections_)
    if (connection->phase == Connection::Phase::Waiting && connection->ready()) due.push_back(connection.get());
  // Posted after the walk, since a post() that fails erases its connection from the map.
  for (auto* connection : due) post(*connection, std::move(connection->waitingRequest));
}

// Gives the socket to a worker. On failure the connection is closed and freed, so callers must not
// touch it after this call.
void FrontDoor::post(Connection& connection, std::string request) {
  connection.ready = nullptr;
  connection.waitingRequest.clear();
  int fd = connection.fd();
  // A socket still watched would be read here while a worker answers on it.
  if (::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr) != 0) {
    logFailure("cannot stop watching a connection");
    return close(fd);
  }
  connection.phase = Connection::Phase::Busy;
  // Raised before the job is queued and lowered in finishReturned(), both on the loop's thread, so
  // it needs no atomic.
  ++busy_;
  std::string what = connection.head.method + " " + std::string(pathOf(connection.head.target));
  // Runs on a worker, so it takes the descriptor and its own copies of the texts, not the
  // Connection, which belongs to the loop.
  auto answer = [this, fd, what = std::move(what), request = std::move(request)]() mutable {
    BufferedSocketStream stream(fd, std::move(request), options_.writeTimeout);
    bool closed = false;
    bool keep = false;
    try {
      keep = process_(stream, stopping_, closed) && !closed;
    } catch (const std::exception& error) {
      std::cerr << "yumbora-service: " << what << ": " << error.what() << "; the connection is closed" << std::endl;
    } catch (...) {
      std::cerr << "yumbora-service: " << what << ": an unknown exception; the connection is closed" << std::endl;
    }
    // Reached after an exception too. Without this report `busy_` would stay up and run() could
    // not end after a stop.
    returned(fd, keep);
  };
  try {
    workers_->post(std::move(answer));
  } catch (const std::system_error& error) {
    logFailure("cannot start a worker", error.code().value());
    // The job did not start, so no report will come to lower the count.
    --busy_;
    close(fd);
  }
}

void FrontDoor::returned(int fd, bool keep) {
  {
    std::lock_guard lock(returnedMutex_);
    returned_.emplace_back(fd, keep);
  }
  // Signalled after the entry is in the list, so the woken loop finds it.
  signal();
}

void FrontDoor::finishReturned() {
  std::vector<std::pair<int, bool>> done;
  {
    std::lock_guard lock(returnedMutex_);
    // Swapped out so that workers wait for the lock only briefly, not while connections are
    // handled.
    done.swap(returned_);
  }
  for (auto [fd, keep] : done) {
    --busy_;
    auto found = connections_.find(fd);
    if (found == connections_.end()) continue;
    auto& connection = *found->second;
    connection.phase = Connection::Phase::Idle;
    // post() took the socket out of the watched set, so a kept connection has to be added again.
    if (!keep || stopping_ || !watch(fd)) {
      close(fd);
      continue;
    }
    connection.deadline = Clock::now() + options_.idleTimeout;
    // Bytes already in `in` raise no event of their own, so they are looked at here.
    advance(connection);  // a request sent right behind the last one
  }
}

void FrontDoor::refuse(Connection& connection, int status, const std::string& message) {
  // The body will not be buffered any more, so its share of the budgets is free at once, not after
  // the draining.
  releaseBody(connection);
  sendNow(connection.fd(), plainAnswer(status, message));
  // Closing with unread bytes would reset the connection before the client
  // reads the answer, so what it still sends is read and dropped for a while.
  if (::shutdown(connection.fd(), SHUT_WR) != 0) return close(connection.fd());
  connection.phase = Connection::Phase::Draining;
  connection.in.clear();
  // Fixed from now on: onReadable() drops what arrives without moving it, and closes earlier if
  // the client ends first.
  connection.deadline = Clock::now() + kDrainTime;
}

void FrontDoor::expire(Clock::time_point now) {
  // Sorted into lists first, since refuse(), post() and close() can each erase from the map.
  std::vector<int> ended;
  std::vector<Connection*> late;
  std::vector<Connection*> waited;
  for (auto& [fd, connection] : connections_) {
    if (connection->phase == Connection::Phase::Busy || connection->deadline > now) continue;
    if (connection->phase == Connection::Phase::Reading)
      late.push_back(connection.get());
    else if (connection->phase == Connection::Phase::Waiting)
      waited.push_back(connection.get());
    else
      ended.push_back(fd);
  }
  for (auto* connection : late) refuse(*connection, 408, "The request took too long to arrive.");
  // A long poll whose wait is over is no error: it gets an ordinary answer from a worker.
  for (auto* connection : waited) post(*connection, std::move(connection->waitingRequest));
  for (int fd : ended) close(fd);
}

// Closing a socket also takes it out of the watched set.
void FrontDoor::close(int fd) {
  auto found = connections_.find(fd);
  if (found == connections_.end()) return;
  // A connection may end in the middle of a body, so its reservation is given back here as well.
  releaseBody(*found->second);
  auto client = perClient_.find(found->second->client);
  if (client != perClient_.end() && --client->second == 0) perClient_.erase(client);
  // Destroys the Connection; references to it are invalid from here on.
  connections_.erase(found);
}

}  // namespace standin
