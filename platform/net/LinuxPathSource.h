#pragma once

#include <memory>

#include "platform/net/PathSource.h"

namespace platform::net {

// The machine's path: satisfied while a non-loopback interface is up and
// running with an address (IPv6 link-local addresses do not count), or while
// the service root is on a loopback host. Evaluates at once on start, then
// again on every rtnetlink link or address event; where netlink cannot be
// opened it polls the interfaces every five seconds instead.
class LinuxPathSource final : public PathSource {
public:
  LinuxPathSource();
  ~LinuxPathSource() override;

  void start(Deliver deliver) override;
  void stop() override;

  // One evaluation of the interfaces and the service root, as start() makes.
  static Path evaluate();

private:
  struct Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace platform::net
