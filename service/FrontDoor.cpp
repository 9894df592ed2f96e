#include "service/FrontDoor.h"

#include <arpa/inet.h>
#include <fcntl.h>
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
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace standin {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr auto kDrainTime = std::chrono::seconds(2);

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

std::string plainAnswer(int status, const std::string& message) {
  std::string body = nlohmann::json{{"message", message}}.dump();
  return "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

// Best effort for the short answers the front door writes itself.
void sendNow(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// One complete request, already read, on its connection: the HTTP layer reads
// it from memory and writes the answer to the socket.
class BufferedSocketStream : public httplib::Stream {
public:
  BufferedSocketStream(int fd, std::string request, std::chrono::milliseconds writeTimeout)
      : fd_(fd), request_(std::move(request)), writeTimeout_(writeTimeout) {}

  bool is_readable() const override { return position_ < request_.size(); }
  bool is_writable() const override { return !failed_; }

  ssize_t read(char* ptr, size_t size) override {
    auto count = std::min(size, request_.size() - position_);
    std::memcpy(ptr, request_.data() + position_, count);
    position_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* ptr, size_t size) override {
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
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left.count() > 0) {
        pollfd waiting{fd_, POLLOUT, 0};
        ::poll(&waiting, 1, static_cast<int>(left.count()));
        continue;
      }
      failed_ = true;
    }
    return failed_ ? -1 : static_cast<ssize_t>(size);
  }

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

struct FrontDoor::Connection {
  enum class Phase {
    Idle,      // kept alive, waiting for a request
    Reading,   // part of a request has arrived
    Busy,      // a worker answers it
    Waiting,   // a long poll, held until what it waits for happens or its wait is over
    Draining,  // refused: what the client still sends is read and dropped
  };
  int fd;
  std::string client;
  std::string in;
  Phase phase = Phase::Idle;
  Clock::time_point deadline;
  Clock::time_point opened;
  RequestHead head;
  bool continueSent = false;
  std::size_t reservedBody = 0;  // body bytes counted against the buffer budgets
  std::string waitingRequest;    // while Waiting
  std::function<bool()> ready;   // while Waiting
};

FrontDoor::FrontDoor(FrontDoorOptions options, Process process, LongPolls longPolls)
    : options_(std::move(options)), process_(std::move(process)), longPolls_(std::move(longPolls)) {}

FrontDoor::~FrontDoor() {
  stop();
  if (workers_) workers_->shutdown();
  for (auto& [fd, connection] : connections_) ::close(fd);
  for (int fd : {listenFd_, epollFd_, wakeFd_})
    if (fd >= 0) ::close(fd);
}

int FrontDoor::bind(int port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("cannot open a socket");
  int on = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 512) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);

  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd_ < 0 || wakeFd_ < 0) throw std::runtime_error("cannot watch the connections");
  for (int fd : {listenFd_, wakeFd_}) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
  }
  workers_ = std::make_unique<WorkerPool>(options_.minWorkers, options_.maxWorkers);
  return ntohs(address.sin_port);
}

void FrontDoor::stop() {
  stopping_ = true;
  if (wakeFd_ >= 0) {
    std::uint64_t one = 1;
    (void)::write(wakeFd_, &one, sizeof one);
  }
}

void FrontDoor::wake() {
  wakeWaiting_ = true;
  if (wakeFd_ >= 0) {
    std::uint64_t one = 1;
    (void)::write(wakeFd_, &one, sizeof one);
  }
}

int FrontDoor::nextTimeoutMs(Clock::time_point now) const {
  auto nearest = now + std::chrono::seconds(1);
  for (const auto& [fd, connection] : connections_)
    if (connection->phase != Connection::Phase::Busy) nearest = std::min(nearest, connection->deadline);
  auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count();
  return static_cast<int>(std::max<std::int64_t>(wait, 0) + 1);
}

void FrontDoor::run() {
  std::vector<epoll_event> events(256);
  bool listening = true;
  while (true) {
    if (stopping_ && listening) {
      ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
      listening = false;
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
    if (stopping_ && busy_ == 0) break;
    int count = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()), nextTimeoutMs(Clock::now()));
    for (int i = 0; i < count; ++i) {
      int fd = events[i].data.fd;
      if (fd == listenFd_) {
        acceptAll();
      } else if (fd == wakeFd_) {
        std::uint64_t value;
        (void)::read(wakeFd_, &value, sizeof value);
        finishReturned();
        if (wakeWaiting_.exchange(false)) recheckWaiting();
      } else if (auto found = connections_.find(fd); found != connections_.end()) {
        onReadable(*found->second);
      }
    }
    expire(Clock::now());
  }
  std::vector<int> left;
  for (const auto& [fd, connection] : connections_) left.push_back(fd);
  for (int fd : left) close(fd);
}

void FrontDoor::acceptAll() {
  while (true) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto client = addressText(address, nullptr);
    if (stopping_ || !makeRoom(client)) {
      sendNow(fd, plainAnswer(503, "Too many connections; please try again shortly."));
      ::close(fd);
      continue;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->client = client;
    connection->opened = Clock::now();
    connection->deadline = connection->opened + options_.idleTimeout;
    ++perClient_[client];
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    connections_.emplace(fd, std::move(connection));
  }
}

void FrontDoor::onReadable(Connection& connection) {
  char buffer[kReadChunk];
  auto n = ::recv(connection.fd, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (n <= 0) return close(connection.fd);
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
  close(oldest->fd);
  return true;
}

bool FrontDoor::reserveBody(Connection& connection) {
  if (connection.reservedBody > 0) return true;
  auto bytes = connection.head.bodyBytes;
  auto& mine = bufferedPerClient_[connection.client];
  if (buffered_ + bytes > options_.maxBufferedBodyBytes || mine + bytes > options_.maxBufferedBodyBytesPerClient) {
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
  connection.reservedBody = 0;
}

void FrontDoor::advance(Connection& connection) {
  if (connection.in.empty() || connection.phase == Connection::Phase::Waiting ||
      connection.phase == Connection::Phase::Busy || connection.phase == Connection::Phase::Draining)
    return;
  if (connection.phase == Connection::Phase::Idle) {
    connection.phase = Connection::Phase::Reading;
    connection.deadline = Clock::now() + options_.requestDeadline;
    connection.head = {};
    connection.continueSent = false;
  }
  if (connection.head.state != RequestHead::State::Complete) {
    connection.head = RequestHead::inspect(connection.in, options_.limits);
    if (connection.head.state == RequestHead::State::Refused)
      return refuse(connection, connection.head.status, connection.head.message);
    if (connection.head.state == RequestHead::State::Incomplete) return;
  }
  const auto& head = connection.head;
  std::size_t total = head.headBytes + head.bodyBytes;
  if (connection.in.size() < total) {
    if (!reserveBody(connection))
      return refuse(connection, 503, "The service is taking in too much at once; please try again shortly.");
    if (head.expectsContinue && !connection.continueSent) {
      sendNow(connection.fd, "HTTP/1.1 100 Continue\r\n\r\n");
      connection.continueSent = true;
    }
    return;
  }
  dispatch(connection);
}

void FrontDoor::dispatch(Connection& connection) {
  const auto& head = connection.head;
  std::size_t total = head.headBytes + head.bodyBytes;
  std::string request = connection.in.substr(0, total);
  connection.in.erase(0, total);
  releaseBody(connection);
  // The front door has answered the expectation already, and the answer goes in no coding: the lines go, the
  // last first so the places of the others hold.
  auto dropped = head.answerCodingLines;
  if (head.expectsContinue) dropped.emplace_back(head.expectLine, head.expectLineBytes);
  std::sort(dropped.begin(), dropped.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [at, bytes] : dropped) request.erase(at, bytes);
  joinQueryMarks(request);
  if (longPolls_ && !stopping_) {
    std::string_view line(request.data(), std::min(request.find('\r'), request.size()));
    auto space = line.find(' ');
    auto end = line.rfind(' ');
    if (space != std::string_view::npos && end > space) {
      if (auto poll = longPolls_(line.substr(0, space), line.substr(space + 1, end - space - 1));
          poll && poll->wait.count() > 0 && poll->ready && !poll->ready()) {
        connection.phase = Connection::Phase::Waiting;
        connection.deadline = Clock::now() + poll->wait;
        connection.waitingRequest = std::move(request);
        connection.ready = std::move(poll->ready);
        return;
      }
    }
  }
  post(connection, std::move(request));
}

void FrontDoor::recheckWaiting() {
  std::vector<Connection*> due;
  for (const auto& [fd, connection] : connections_)
    if (connection->phase == Connection::Phase::Waiting && connection->ready()) due.push_back(connection.get());
  for (auto* connection : due) post(*connection, std::move(connection->waitingRequest));
}

void FrontDoor::post(Connection& connection, std::string request) {
  connection.ready = nullptr;
  connection.waitingRequest.clear();
  connection.phase = Connection::Phase::Busy;
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
  ++busy_;
  int fd = connection.fd;
  workers_->post([this, fd, request = std::move(request)]() mutable {
    BufferedSocketStream stream(fd, std::move(request), options_.writeTimeout);
    bool closed = false;
    bool keep = false;
    try {
      keep = process_(stream, stopping_, closed) && !closed;
    } catch (...) {
      keep = false;
    }
    returned(fd, keep);
  });
}

void FrontDoor::returned(int fd, bool keep) {
  {
    std::lock_guard lock(returnedMutex_);
    returned_.emplace_back(fd, keep);
  }
  std::uint64_t one = 1;
  (void)::write(wakeFd_, &one, sizeof one);
}

void FrontDoor::finishReturned() {
  std::vector<std::pair<int, bool>> done;
  {
    std::lock_guard lock(returnedMutex_);
    done.swap(returned_);
  }
  for (auto [fd, keep] : done) {
    --busy_;
    auto found = connections_.find(fd);
    if (found == connections_.end()) continue;
    auto& connection = *found->second;
    if (!keep || stopping_) {
      close(fd);
      continue;
    }
    connection.phase = Connection::Phase::Idle;
    connection.deadline = Clock::now() + options_.idleTimeout;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
    advance(connection);  // a request sent right behind the last one
  }
}

void FrontDoor::refuse(Connection& connection, int status, const std::string& message) {
  releaseBody(connection);
  sendNow(connection.fd, plainAnswer(status, message));
  ::shutdown(connection.fd, SHUT_WR);
  // Closing with unread bytes would reset the connection before the client
  // reads the answer, so what it still sends is read and dropped for a while.
  connection.phase = Connection::Phase::Draining;
  connection.in.clear();
  connection.deadline = Clock::now() + kDrainTime;
}

void FrontDoor::expire(Clock::time_point now) {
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
  for (auto* connection : waited) post(*connection, std::move(connection->waitingRequest));
  for (int fd : ended) close(fd);
}

void FrontDoor::close(int fd) {
  auto found = connections_.find(fd);
  if (found == connections_.end()) return;
  if (found->second->phase != Connection::Phase::Busy) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  releaseBody(*found->second);
  auto client = perClient_.find(found->second->client);
  if (client != perClient_.end() && --client->second == 0) perClient_.erase(client);
  connections_.erase(found);
  ::close(fd);
}

}  // namespace standin
