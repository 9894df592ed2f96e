#pragma once

#include <sys/types.h>

#include <string>

namespace platform::security::testing {

// A dbus-daemon of its own for one test, stopped when this goes away. The
// address is empty when no daemon could be started.
class PrivateBus {
public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  const std::string& address() const { return address_; }

private:
  pid_t daemon_ = -1;
  std::string address_;
};

class FakeSecretService;

// A private bus with a FakeSecretService on it that the process's session bus
// points at, started on first use and kept until exit; nullptr when it cannot
// be started. libsecret and GDBus keep one session bus per process, so all
// tests of a process share this one.
FakeSecretService* sharedFakeSecretService();

}  // namespace platform::security::testing
