#ifdef YUMBORA_HAVE_LIBSECRET

#include "platform/security/SecretServiceKeychain.h"

#include <signal.h>
#include <stdio.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/platform/security/TemporaryDirectory.h"

namespace platform::security {
namespace {

using namespace std::chrono_literals;

class SecretServiceDetection : public ::testing::Test {
protected:
  void SetUp() override {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr) savedAddress_ = address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) savedRuntime_ = runtime;
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  void TearDown() override {
    restore("DBUS_SESSION_BUS_ADDRESS", savedAddress_);
    restore("XDG_RUNTIME_DIR", savedRuntime_);
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    if (listener_ >= 0) ::close(listener_);
  }

  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }

  // Starts a private session bus on which no Secret Service runs.
  std::string startBus() {
    int output[2];
    if (::pipe(output) != 0) return {};
    daemon_ = ::fork();
    if (daemon_ == 0) {
      ::dup2(output[1], STDOUT_FILENO);
      ::close(output[0]);
      ::freopen("/dev/null", "w", stderr);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(output[1]);
    std::string address;
    char c;
    while (::read(output[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(output[0]);
    return address;
  }

  // A socket that takes connections and never answers them.
  std::string silentSocket() {
    std::string path = (directory_.path() / "silent").string();
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
      return {};
    return "unix:path=" + path;
  }

  testing::TemporaryDirectory directory_;
  std::optional<std::string> savedAddress_, savedRuntime_;
  pid_t daemon_ = -1;
  int listener_ = -1;
};

TEST_F(SecretServiceDetection, NoSessionBusMeansUnavailable) {
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (directory_.path() / "none").string()).c_str(), 1);
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
}

TEST_F(SecretServiceDetection, ABusThatNeverAnswersIsGivenUpOn) {
  std::string address = silentSocket();
  ASSERT_FALSE(address.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  EXPECT_FALSE(SecretServiceKeychain::isAvailable(100ms));
}

TEST_F(SecretServiceDetection, ABusWithoutASecretServiceIsUnavailable) {
  if (::access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  std::string address = startBus();
  ASSERT_FALSE(address.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
}

TEST_F(SecretServiceDetection, ABusWhereTheSecretServiceNameIsOwnedIsAvailable) {
  if (::access("/usr/bin/dbus-daemon", X_OK) != 0) GTEST_SKIP() << "dbus-daemon is not installed";
  std::string address = startBus();
  ASSERT_FALSE(address.empty());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* owner = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  GVariant* reply = g_dbus_connection_call_sync(
      owner, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.secrets", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);

  EXPECT_TRUE(SecretServiceKeychain::isAvailable());
  g_dbus_connection_close_sync(owner, nullptr, nullptr);
  g_object_unref(owner);
}

}  // namespace
}  // namespace platform::security

#endif
