/*
 * Runs one set of tests against each keychain backend, so that all of them keep the same rules for
 * adding, replacing, finding and removing items. Each entry in kBackends pairs a name with a
 * function that makes an empty backend; the fixture calls it for every test and skips the test
 * when it gives null. Tests reach the backend only through the KeychainBackend interface, so a new
 * backend needs just a maker and an entry in the table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "platform/security/FileKeychain.h"
#include "platform/security/MemoryKeychain.h"
#include "tests/platform/security/TemporaryDirectory.h"
#ifdef YUMBORA_HAVE_LIBSECRET
#include "platform/security/SecretServiceKeychain.h"
#include "tests/platform/security/FakeSecretService.h"
#include "tests/platform/security/PrivateBus.h"
#endif

namespace platform::security {
namespace keychain_backend_test {

// The item rules every backend keeps, run against each backend; the Secret
// Service one talks to a stand-in service on a private bus.
struct BackendMaker {
  const char* name;
  // Gives nothing when the backend cannot run here.
  std::function<std::unique_ptr<KeychainBackend>(const std::filesystem::path&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BackendMaker. Without it the parameter would be printed as raw bytes.
void PrintTo(const BackendMaker& maker, std::ostream* out) { *out << maker.name; }

std::unique_ptr<KeychainBackend> makeMemory(const std::filesystem::path&) { return std::make_unique<MemoryKeychain>(); }

std::unique_ptr<KeychainBackend> makeFile(const std::filesystem::path& path) {
  return std::make_unique<FileKeychain>(path);
}

#ifdef YUMBORA_HAVE_LIBSECRET
std::unique_ptr<KeychainBackend> makeSecretService(const std::filesystem::path&) {
  testing::FakeSecretService* service = testing::sharedFakeSecretService();
  if (service == nullptr) return nullptr;
  // The service is shared between tests, so items from an earlier one have to go before the next
  // starts.
  service->clear();
  return std::make_unique<SecretServiceKeychain>();
}
#endif

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
const BackendMaker kBackends[] = {
    {"Memory", makeMemory},
    {"File", makeFile},
#ifdef YUMBORA_HAVE_LIBSECRET
    {"SecretService", makeSecretService},
#endif
};

// GoogleTest builds a new fixture for each test, and so a new backend. The folder is declared
// first because the keychain's initializer uses its path, and it is destroyed last.
class KeychainBackendContract : public ::testing::TestWithParam<BackendMaker> {
protected:
  testing::TemporaryDirectory directory;
  std::unique_ptr<KeychainBackend> keychain = GetParam().make(directory.path() / "keychain");
  const KeychainItemKey token{"com.yumbora", "x_token"};

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, which is why the bodies use keychain
    // without a null check.
    if (!keychain) GTEST_SKIP() << GetParam().name << " cannot run here";
  }
};

TEST_P(KeychainBackendContract, LoadsNothingBeforeAnythingIsStored) {
  KeychainLoadResult result = keychain->load(token);
  EXPECT_EQ(result.status, KeychainStatus::ItemNotFound);
  EXPECT_FALSE(result.found());
  EXPECT_EQ(keychain->remove(token), KeychainStatus::ItemNotFound);
}

// The refused add must also leave the stored value alone, so the load has to give "first".
TEST_P(KeychainBackendContract, AddOnlyAddsAndKeepsTheFirstValue) {
  EXPECT_EQ(keychain->add(token, bytesOf("first")), KeychainStatus::Success);
  EXPECT_EQ(keychain->add(token, bytesOf("second")), KeychainStatus::DuplicateItem);
  KeychainLoadResult result = keychain->load(token);
  ASSERT_TRUE(result.found());
  EXPECT_EQ(toText(result.value), "first");
}

TEST_P(KeychainBackendContract, SaveAddsThenReplaces) {
  EXPECT_EQ(keychain->save(token, bytesOf("first")), KeychainStatus::Success);
  EXPECT_EQ(keychain->save(token, bytesOf("second")), KeychainStatus::Success);
  EXPECT_EQ(toText(keychain->load(token).value), "second");
  EXPECT_EQ(keychain->add(token, bytesOf("third")), KeychainStatus::DuplicateItem);
}

// Removing the same item twice tells a real deletion from a mere success code, and the last add
// shows that the key is free again.
TEST_P(KeychainBackendContract, RemoveDeletesOnlyThatItem) {
  KeychainItemKey refresh{"com.yumbora", "x_refresh_token"};
  ASSERT_EQ(keychain->save(token, bytesOf("t")), KeychainStatus::Success);
  ASSERT_EQ(keychain->save(refresh, bytesOf("r")), KeychainStatus::Success);
  EXPECT_EQ(keychain->remove(token), KeychainStatus::Success);
  EXPECT_EQ(keychain->remove(token), KeychainStatus::ItemNotFound);
  EXPECT_FALSE(keychain->load(token).found());
  EXPECT_EQ(toText(keychain->load(refresh).value), "r");
  EXPECT_EQ(keychain->add(token, bytesOf("again")), KeychainStatus::Success);
}

TEST_P(KeychainBackendContract, ItemsAreFoundByServiceAndAccountTogether) {
  // The keys are chosen to collide if a backend joins or drops parts: {"a", "b"} and {"ab", ""}
  // both join to "ab". Since add refuses duplicates, such a mix-up fails in the first loop. Empty
  // parts are valid keys.
  const KeychainItemKey kKeys[] = {{"a", "b"}, {"a", "c"}, {"b", "b"}, {"", ""}, {"", "b"}, {"ab", ""}};
  for (const KeychainItemKey& key : kKeys) {
    ASSERT_EQ(keychain->add(key, bytesOf(key.service + "|" + key.account)), KeychainStatus::Success);
  }
  for (const KeychainItemKey& key : kKeys) {
    EXPECT_EQ(toText(keychain->load(key).value), key.service + "|" + key.account);
  }
}

TEST_P(KeychainBackendContract, KeepsValuesAsBytes) {
  // An empty value must count as found, zero bytes must not end a value, and bytes that are not
  // valid UTF-8 must come back unchanged. Each save replaces the last value, so lengths shrink and
  // grow under one key.
  const Bytes kValues[] = {Bytes{}, Bytes{0x00, 0xFF, 0x00}, Bytes{0xC3, 0x28}, Bytes(5000, 0x7E)};
  for (const Bytes& value : kValues) {
    ASSERT_EQ(keychain->save(token, value), KeychainStatus::Success);
    KeychainLoadResult result = keychain->load(token);
    ASSERT_TRUE(result.found());
    EXPECT_EQ(result.value, value);
  }
}

// All eight threads share one backend object and write different accounts. The saves are not
// checked in the threads; a lost one shows when its account is loaded after the joins.
TEST_P(KeychainBackendContract, KeepsEveryItemWrittenFromManyThreads) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([this, i] {
      std::string account = "account-" + std::to_string(i);
      keychain->save({"threads", account}, bytesOf(account));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) {
    std::string account = "account-" + std::to_string(i);
    EXPECT_EQ(toText(keychain->load({"threads", account}).value), account);
  }
}

// Ends each test name with the backend's name instead of an index, as in
// "Backends/KeychainBackendContract.SaveAddsThenReplaces/File".
INSTANTIATE_TEST_SUITE_P(Backends, KeychainBackendContract, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace keychain_backend_test
}  // namespace platform::security
