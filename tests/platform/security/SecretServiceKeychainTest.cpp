/*
 * Checks when the Secret Service counts as available and how items are stored in it. The detection
 * tests point the session bus variable at a missing, silent, bare or name-owning bus and ask for
 * availability each time. The storage test instead uses the fake service shared by the whole
 * process, and is skipped where no bus can be started.
 */
#ifdef YUMBORA_HAVE_LIBSECRET

#include "platform/security/SecretServiceKeychain.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/security/FakeSecretService.h"
#include "tests/platform/security/PrivateBus.h"
#include "tests/platform/security/ScopedEnvironment.h"
#include "tests/platform/security/TemporaryDirectory.h"

namespace platform::security {
namespace secret_service_keychain_test {

using namespace std::chrono_literals;

class SecretServiceDetection : public ::testing::Test {
protected:
  // GDBus can also find a bus socket in the runtime directory, so without this a real session bus
  // could answer in place of the one under test.
  void SetUp() override { environment_.set("XDG_RUNTIME_DIR", nullptr); }
  void TearDown() override {
    if (listener_ >= 0) ::close(listener_);
  }

  void useBus(const std::string& address) { environment_.set("DBUS_SESSION_BUS_ADDRESS", address.c_str()); }

  // A socket that takes connections and never answers them.
  std::string silentSocket() {
    std::string path = (directory_.path() / "silent").string();
    // Kept in a member so that the socket stays open until TearDown. Connections wait in the
    // listen queue, as nothing here accepts them.
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy writes no terminator; the zeroed address and the byte held back provide it.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0)
      return {};
    return "unix:path=" + path;
  }

  testing::ScopedEnvironment environment_;
  testing::TemporaryDirectory directory_;
  int listener_ = -1;
};

TEST_F(SecretServiceDetection, NoSessionBusMeansUnavailable) {
  environment_.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
  // Nothing creates this socket, so a set but dead address is covered as well as an unset one.
  useBus("unix:path=" + (directory_.path() / "none").string());
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
}

TEST_F(SecretServiceDetection, ABusThatNeverAnswersIsGivenUpOn) {
  std::string address = silentSocket();
  ASSERT_FALSE(address.empty());
  useBus(address);
  // Connecting succeeds here, since the kernel completes it from the listen queue, so it is the
  // time limit that must end the wait for an answer.
  EXPECT_FALSE(SecretServiceKeychain::isAvailable(100ms));
}

TEST_F(SecretServiceDetection, ABusWithoutASecretServiceIsUnavailable) {
  testing::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
  const std::string& address = bus.address();
  useBus(address);
  EXPECT_FALSE(SecretServiceKeychain::isAvailable());
}

TEST_F(SecretServiceDetection, ABusWhereTheSecretServiceNameIsOwnedIsAvailable) {
  testing::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon";
  const std::string& address = bus.address();
  useBus(address);

  // The second flag makes GDBus say Hello to the bus, which has to happen before the bus accepts a
  // request for a name.
  auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  GDBusConnection* owner = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // Owning the name is all that is set up: no secret service objects stand behind it. The bus is
  // new, so nobody else holds the name.
  GVariant* reply = g_dbus_connection_call_sync(
      owner, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.secrets", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
  ASSERT_NE(reply, nullptr);
  g_variant_unref(reply);

  EXPECT_TRUE(SecretServiceKeychain::isAvailable());
  // The name belongs to this connection, so it must stay open until availability has been checked.
  g_dbus_connection_close_sync(owner, nullptr, nullptr);
  g_object_unref(owner);
}

TEST(SecretServiceKeychain, StoresItemsUnderItsSchemaWithServiceAndAccount) {
  testing::FakeSecretService* service = testing::sharedFakeSecretService();
  if (service == nullptr) GTEST_SKIP() << "no private bus";
  // Other tests of the process may have left items in the shared service, and the count below
  // expects exactly one.
  service->clear();
  SecretServiceKeychain keychain;
  ASSERT_EQ(keychain.save({"com.yumbora", "x_token"}, bytesOf("tok")), KeychainStatus::Success);
  EXPECT_EQ(toText(keychain.load({"com.yumbora", "x_token"}).value), "tok");

  std::vector<testing::FakeSecretService::Item> items = service->items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].secret, "tok");
  EXPECT_EQ(items[0].attributes.at("xdg:schema"), "com.yumbora.Keychain");
  EXPECT_EQ(items[0].attributes.at("service"), "com.yumbora");
  EXPECT_EQ(items[0].attributes.at("account"), "x_token");
}

}  // namespace secret_service_keychain_test
}  // namespace platform::security

#endif
