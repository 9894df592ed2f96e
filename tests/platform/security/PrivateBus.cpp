/*
 * Starts a dbus-daemon as a child process, learns its address through a pipe, and builds on that
 * one shared sandbox with a fake secret service. The bus must be up before the environment points
 * at it, and the environment must be set before GDBus opens the session connection. Teardown runs
 * the other way round, with the bus last.
 */
#ifdef YUMBORA_HAVE_LIBSECRET

#include "tests/platform/security/PrivateBus.h"

#include <libsecret/secret.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "tests/platform/security/FakeSecretService.h"

namespace platform::security::testing {

PrivateBus::PrivateBus() {
  if (::access("/usr/bin/dbus-daemon", X_OK) != 0) return;
  int output[2];
  if (::pipe(output) != 0) return;
  daemon_ = ::fork();
  if (daemon_ == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::close(output[0]);
    if (::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(126);
    ::execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  // The daemon prints its address as one line. If it could not be executed, the read meets end of
  // file and the address stays empty, which works only because the parent has closed its own write
  // end.
  char c;
  while (::read(output[0], &c, 1) == 1 && c != '\n') address_ += c;
  ::close(output[0]);
}

PrivateBus::~PrivateBus() {
  // A pid of -1 means nothing was started, and passing it to kill would signal every process the
  // user may signal.
  if (daemon_ <= 0) return;
  ::kill(daemon_, SIGTERM);
  ::waitpid(daemon_, nullptr, 0);
}

namespace {

struct Sandbox {
  PrivateBus bus;
  std::unique_ptr<FakeSecretService> service;
  GDBusConnection* session = nullptr;

  Sandbox() {
    if (bus.address().empty()) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    service = std::make_unique<FakeSecretService>(bus.address());
    if (!service->isRunning()) {
      service.reset();
      return;
    }
    // The process's shared session connection would end the process when the
    // bus stops at exit.
    session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (session != nullptr) g_dbus_connection_set_exit_on_close(session, FALSE);
  }

  ~Sandbox() {
    secret_service_disconnect();
    if (session != nullptr) g_object_unref(session);
    service.reset();
  }
};

}  // namespace

// The sandbox is built once, so a failed start is not retried and later calls return nullptr too.
FakeSecretService* sharedFakeSecretService() {
  static Sandbox sandbox;
  return sandbox.service.get();
}

}  // namespace platform::security::testing

#endif
