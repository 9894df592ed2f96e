/*
 * Tests what FileKeychain does on disk: persistence across instances, file permissions, sharing a
 * folder, damaged stores and folders it cannot use. Each fixture test works in a temporary folder
 * and often opens a second instance on it, so that results come from the files and not from the
 * first object's memory. The helpers read and write the files directly, behind the keychain's
 * back, to inspect or damage them.
 */
#include "platform/security/FileKeychain.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/platform/security/ScopedEnvironment.h"
#include "tests/platform/security/TemporaryDirectory.h"

namespace platform::security {
namespace file_keychain_test {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so tests that need contents must check for that
// themselves.
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, ByteView contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

bool contains(const Bytes& haystack, std::string_view needle) {
  ByteView bytes = bytesOf(needle);
  return std::search(haystack.begin(), haystack.end(), bytes.begin(), bytes.end()) != haystack.end();
}

// Keeps the mode bits and drops the file type. The zeroed status makes a failed stat give 0, which
// no expectation here accepts.
mode_t permissions(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// The members depend on their order: the folder path comes from temporary, and the keychain from
// that path. Neither "data" nor "keychain" exists at the start, which lets tests see when the
// folders are created.
class FileKeychainTest : public ::testing::Test {
protected:
  testing::TemporaryDirectory temporary;
  fs::path directory = temporary.path() / "data" / "keychain";
  FileKeychain keychain{directory};
  const KeychainItemKey password{"com.yumbora", "Password"};
};

// Checks that removals reach the disk as well as additions, and that a new instance still refuses
// to add over a stored item.
TEST_F(FileKeychainTest, ItemsOutliveTheInstance) {
  ASSERT_EQ(keychain.save(password, bytesOf("hunter2")), KeychainStatus::Success);
  ASSERT_EQ(keychain.save({"com.yumbora", "x_token"}, bytesOf("tok")), KeychainStatus::Success);
  ASSERT_EQ(keychain.remove({"com.yumbora", "x_token"}), KeychainStatus::Success);

  FileKeychain reopened(directory);
  EXPECT_EQ(toText(reopened.load(password).value), "hunter2");
  EXPECT_FALSE(reopened.load({"com.yumbora", "x_token"}).found());
  EXPECT_EQ(reopened.add(password, bytesOf("other")), KeychainStatus::DuplicateItem);
}

TEST_F(FileKeychainTest, KeepsItsFilesPrivateWhateverTheUmask) {
  // A umask of 0 masks nothing, so the private modes must come from the keychain itself. The umask
  // belongs to the whole process, so it is put back before the first assertion can leave the test.
  mode_t previous = ::umask(0);
  KeychainStatus saved = keychain.save(password, bytesOf("hunter2"));
  ::umask(previous);
  ASSERT_EQ(saved, KeychainStatus::Success);
  EXPECT_EQ(permissions(directory), 0700u);
  EXPECT_EQ(permissions(keychain.itemsPath()), 0600u);
  EXPECT_EQ(permissions(keychain.keyPath()), 0600u);
  EXPECT_EQ(permissions(directory / "items.lock"), 0600u);
}

// Four threads write through each instance. If one instance wrote back a store it had read before
// the other's save, that other account would be missing at the end.
TEST_F(FileKeychainTest, InstancesSharingAFolderKeepEachOthersItems) {
  FileKeychain other(directory);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      FileKeychain& writer = i % 2 == 0 ? keychain : other;
      std::string account = "account-" + std::to_string(i);
      writer.save({"shared", account}, bytesOf(account));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 8; ++i) {
    std::string account = "account-" + std::to_string(i);
    // A fresh instance for each load makes the folder the only source of the answer.
    EXPECT_EQ(toText(FileKeychain(directory).load({"shared", account}).value), account);
  }
}

// Looking for or removing an absent item must not even create the folder, let alone a key or lock
// file.
TEST_F(FileKeychainTest, ReadingCreatesNothing) {
  EXPECT_FALSE(keychain.load(password).found());
  EXPECT_EQ(keychain.remove(password), KeychainStatus::ItemNotFound);
  EXPECT_FALSE(fs::exists(directory));
}

TEST_F(FileKeychainTest, LeavesOnlyItsOwnFilesBehind) {
  for (int i = 0; i < 5; ++i) keychain.save(password, bytesOf(std::to_string(i)));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
  // Directory order is unspecified, hence the sort. A temporary file left by any of the five saves
  // would show up as an extra name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"items", "items.key", "items.lock"}));
}

TEST_F(FileKeychainTest, StoresNothingInTheClear) {
  ASSERT_EQ(keychain.save({"yumbora-service", "x_refresh_token"}, bytesOf("SECRET-VALUE-1234")),
            KeychainStatus::Success);
  Bytes file = readFile(keychain.itemsPath());
  // Without this, a missing file would read as empty and pass the search below without proving
  // anything.
  ASSERT_FALSE(file.empty());
  for (std::string_view text : {"SECRET-VALUE-1234", "x_refresh_token", "yumbora-service"})
    EXPECT_FALSE(contains(file, text)) << text;
}

// Each case damages a good store, in its items file or its key, then expects it to act as empty
// and to accept a new item. The unreadable items file must survive byte for byte under another
// name.
TEST_F(FileKeychainTest, ReadsADamagedStoreAsNoItemsAndKeepsItAside) {
  struct Damage {
    const char* name;
    std::function<void(FileKeychain&)> apply;
  };
  const Damage kDamages[] = {
      {"empty file", [](FileKeychain& k) { writeFile(k.itemsPath(), {}); }},
      {"garbage", [](FileKeychain& k) { writeFile(k.itemsPath(), bytesOf("not a keychain at all")); }},
      {"truncated",
       [](FileKeychain& k) {
         Bytes file = readFile(k.itemsPath());
         file.resize(file.size() / 2);
         writeFile(k.itemsPath(), file);
       }},
      {"one byte flipped",
       [](FileKeychain& k) {
         Bytes file = readFile(k.itemsPath());
         // Changes a single bit in the middle of the file; the length stays the same, so only a
         // check of the contents can notice.
         file[file.size() / 2] ^= 0x20;
         writeFile(k.itemsPath(), file);
       }},
      {"key file missing", [](FileKeychain& k) { fs::remove(k.keyPath()); }},
      {"key file of another size", [](FileKeychain& k) { writeFile(k.keyPath(), bytesOf("short")); }},
      {"key file replaced", [](FileKeychain& k) { writeFile(k.keyPath(), Bytes(32, 0x01)); }},
  };
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    testing::TemporaryDirectory scratch;
    FileKeychain damaged(scratch.path() / "keychain");
    ASSERT_EQ(damaged.save(password, bytesOf("hunter2")), KeychainStatus::Success);
    damage.apply(damaged);
    // Taken after the damage, since the copy set aside must match the damaged file and not the
    // original store.
    Bytes before = readFile(damaged.itemsPath());

    EXPECT_EQ(damaged.load(password).status, KeychainStatus::ItemNotFound);
    EXPECT_EQ(damaged.remove(password), KeychainStatus::ItemNotFound);
    ASSERT_EQ(damaged.add(password, bytesOf("fresh")), KeychainStatus::Success);
    EXPECT_EQ(toText(damaged.load(password).value), "fresh");
    EXPECT_EQ(toText(FileKeychain(scratch.path() / "keychain").load(password).value), "fresh");

    fs::path aside = damaged.itemsPath();
    // += extends the file name itself, giving "items.corrupt", where / would add a path component.
    aside += ".corrupt";
    EXPECT_EQ(readFile(aside), before);
  }
}

// A folder in place of the items file makes reading fail, which is not the same as damaged
// contents: nothing may be reported as absent, set aside or replaced.
TEST_F(FileKeychainTest, AStoreThatCannotBeReadIsNotOverwritten) {
  ASSERT_EQ(keychain.save(password, bytesOf("hunter2")), KeychainStatus::Success);
  fs::remove(keychain.itemsPath());
  fs::create_directory(keychain.itemsPath());

  EXPECT_EQ(keychain.load(password).status, KeychainStatus::NotAvailable);
  EXPECT_EQ(keychain.save(password, bytesOf("x")), KeychainStatus::NotAvailable);
  EXPECT_EQ(keychain.add(password, bytesOf("x")), KeychainStatus::NotAvailable);
  EXPECT_EQ(keychain.remove(password), KeychainStatus::NotAvailable);
  EXPECT_TRUE(fs::is_directory(keychain.itemsPath()));
}

// Covers two failures: a regular file where a parent folder is needed, and a folder where the key
// file belongs. In the second, no items file may appear, as it would have no stored key to open
// it.
TEST_F(FileKeychainTest, ReportsAStoreItCannotReachOrWrite) {
  writeFile(temporary.path() / "blocker", bytesOf("a file where the folder should be"));
  FileKeychain unreachable(temporary.path() / "blocker" / "keychain");
  EXPECT_EQ(unreachable.save(password, bytesOf("x")), KeychainStatus::NotAvailable);
  EXPECT_EQ(unreachable.load(password).status, KeychainStatus::NotAvailable);

  fs::create_directories(keychain.keyPath());
  EXPECT_EQ(keychain.save(password, bytesOf("x")), KeychainStatus::IoError);
  EXPECT_FALSE(fs::exists(keychain.itemsPath()));
}

TEST(FileKeychainDirectory, LivesInTheAppDataFolder) {
  testing::TemporaryDirectory data;
  testing::ScopedEnvironment environment;
  environment.set("YUMBORA_DATA_DIR", data.path().c_str());
  EXPECT_EQ(FileKeychain::defaultDirectory(), data.path() / "keychain");
}

}  // namespace file_keychain_test
}  // namespace platform::security
