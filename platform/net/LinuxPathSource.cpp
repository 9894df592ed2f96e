/*
 * Watches the machine's interfaces and delivers a Path whenever its evaluation changes. start()
 * evaluates once on the caller's thread, then a Watcher thread sleeps in poll() until netlink
 * reports an event, the interval passes or the wake descriptor is written. Netlink messages serve
 * only as a signal: evaluate() reads the interfaces afresh. stop() destroys the Watcher, which
 * wakes and joins its thread, so it must not be called from within a delivery on that thread.
 */
#include "platform/net/LinuxPathSource.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <thread>

#include "platform/net/ServiceRoot.h"
#include "platform/net/TransportPolicy.h"

namespace platform::net {

namespace {

constexpr int pollIntervalMs = 5000;

bool isUsableAddress(const sockaddr* address) {
  if (!address) return false;
  if (address->sa_family == AF_INET) return true;
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);
  }
  return false;
}

bool hasExternalInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // getifaddrs lists an interface once per address, so a later entry can still qualify after one
  // is rejected.
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    unsigned flags = entry->ifa_flags;
    if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
    found = isUsableAddress(entry->ifa_addr);
  }
  freeifaddrs(list);
  return found;
}

bool serviceIsOnLoopback() {
  auto host = hostOfURL(serviceRoot());
  return host && isLoopbackHost(*host);
}

int openNetlink() {
  int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd < 0) return -1;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void drain(int fd) {
  std::array<char, 8192> buffer;
  // The socket is non-blocking, so recv fails once the queue is empty and ends the loop. Unread
  // messages would make poll() return at once again.
  while (recv(fd, buffer.data(), buffer.size(), 0) > 0) {
  }
}

}  // namespace

Path LinuxPathSource::evaluate() {
  bool reachable = hasExternalInterface() || serviceIsOnLoopback();
  return Path{reachable ? PathStatus::satisfied : PathStatus::unsatisfied, false};
}

struct LinuxPathSource::Watcher {
  Deliver deliver;
  int netlink = -1;
  int wake = -1;
  std::thread thread;
  std::optional<Path> last;

  void publishIfChanged() {
    Path path = evaluate();
    // last is empty the first time, so the first evaluation is always delivered.
    if (last && *last == path) return;
    last = path;
    deliver(path);
  }

  void run() {
    for (;;) {
      std::array<pollfd, 2> fds{pollfd{wake, POLLIN, 0}, pollfd{netlink, POLLIN, 0}};
      nfds_t count = netlink >= 0 ? 2 : 1;
      int ready = poll(fds.data(), count, netlink >= 0 ? -1 : pollIntervalMs);
      if (ready < 0 && errno == EINTR) continue;
      // Checked before the rest so that stopping does not publish once more.
      if (fds[0].revents & POLLIN) return;
      if (netlink >= 0 && (fds[1].revents & POLLIN)) drain(netlink);
      publishIfChanged();
    }
  }

  ~Watcher() {
    if (thread.joinable()) {
      std::uint64_t one = 1;
      [[maybe_unused]] auto written = write(wake, &one, sizeof(one));
      // The descriptors close only after the join, since the thread may still be polling them.
      thread.join();
    }
    if (netlink >= 0) close(netlink);
    if (wake >= 0) close(wake);
  }
};

LinuxPathSource::LinuxPathSource() = default;

LinuxPathSource::~LinuxPathSource() { stop(); }

void LinuxPathSource::start(Deliver deliver) {
  if (watcher_) return;
  auto watcher = std::make_unique<Watcher>();
  watcher->deliver = std::move(deliver);
  watcher->wake = eventfd(0, EFD_CLOEXEC);
  // Subscribe before the first evaluation so no change falls between the two.
  watcher->netlink = openNetlink();
  // Runs before the thread exists, so last needs no lock.
  watcher->publishIfChanged();
  if (watcher->wake >= 0) {
    Watcher* raw = watcher.get();
    watcher->thread = std::thread([raw] { raw->run(); });
  }
  watcher_ = std::move(watcher);
}

void LinuxPathSource::stop() { watcher_.reset(); }

}  // namespace platform::net
