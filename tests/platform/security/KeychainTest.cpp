/*
 * Checks which store the keychain picks by default and that the process-wide store can be swapped.
 * The first test takes the session bus away and expects a file store under the data directory. The
 * second saves through the shared accessor and reads back through its own pointer to the installed
 * store.
 */
#include "platform/security/Keychain.h"

#include <gtest/gtest.h>

#include "platform/security/FileKeychain.h"
#include "platform/security/MemoryKeychain.h"
#include "tests/platform/security/ScopedEnvironment.h"
#include "tests/platform/security/TemporaryDirectory.h"

namespace platform::security {
namespace keychain_test {

TEST(Keychain, FallsBackToTheFileStoreWithoutASecretService) {
  testing::TemporaryDirectory data;
  testing::ScopedEnvironment environment;
  environment.set("DBUS_SESSION_BUS_ADDRESS", nullptr);
  environment.set("XDG_RUNTIME_DIR", nullptr);
  environment.set("YUMBORA_DATA_DIR", data.path().c_str());

  std::unique_ptr<KeychainBackend> backend = Keychain::makeDefaultBackend();
  auto* file = dynamic_cast<FileKeychain*>(backend.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->directory(), data.path() / "keychain");
}

TEST(Keychain, SharedBackendCanBeReplaced) {
  auto memory = std::make_unique<MemoryKeychain>();
  // Taken before the move, because replaceShared takes over the ownership and leaves memory null.
  KeychainBackend* installed = memory.get();
  std::unique_ptr<KeychainBackend> previous = Keychain::replaceShared(std::move(memory));
  EXPECT_EQ(&Keychain::shared(), installed);
  EXPECT_EQ(&Keychain::shared(), installed);
  ASSERT_EQ(Keychain::shared().save({"s", "a"}, bytesOf("v")), KeychainStatus::Success);
  EXPECT_EQ(toText(installed->load({"s", "a"}).value), "v");
  // The shared store outlives this test, so the earlier one goes back for whatever runs next in
  // the process.
  Keychain::replaceShared(std::move(previous));
}

}  // namespace keychain_test
}  // namespace platform::security
