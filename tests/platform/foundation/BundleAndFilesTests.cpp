/*
 * Checks what the app reports about its own build and which folders it uses for data, documents
 * and temporary files. Both depend on state shared by the whole process, namely the main bundle's
 * version override and the environment variables, so each test that changes such state puts it
 * back. The data folder cases run in a `TemporaryFolder` and never touch the user's real folders.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "config/BuildConfig.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "tests/platform/foundation/TemporaryFolder.h"

using namespace platform::foundation;
namespace fs = std::filesystem;

namespace bundle_and_files_tests {

TEST(BundleTest, DescribesTheBuildAndLetsTestsClearTheShortVersion) {
  auto& bundle = Bundle::main();
  EXPECT_EQ(bundle.identifier(), yumbora::config::bundleIdentifier());
  EXPECT_EQ(bundle.buildVersion(), yumbora::config::buildVersion());
  ASSERT_FALSE(yumbora::config::shortVersion().empty());
  EXPECT_EQ(bundle.shortVersion(), std::string(yumbora::config::shortVersion()));

  // An override of nullopt means there is no version at all, which differs from having no
  // override. The bundle is shared, so without `restoreForTesting` later tests would read 9.9.
  bundle.setShortVersionForTesting(std::nullopt);
  EXPECT_EQ(bundle.shortVersion(), std::nullopt);
  bundle.setShortVersionForTesting("9.9");
  EXPECT_EQ(bundle.shortVersion(), "9.9");
  bundle.restoreForTesting();
  EXPECT_EQ(bundle.shortVersion(), std::string(yumbora::config::shortVersion()));
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentScope {
public:
  // The old value is copied because `setenv` may invalidate the pointer from `getenv`. Only the
  // name's pointer is kept, so it must outlive the scope, as a literal does.
  void set(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentScope() {
    // Newest first: if a name was set twice, its original value is written back last and wins.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }

private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(FilesTest, AppDataFolderFollowsTheEnvironmentAndIsCreatedPrivate) {
  TemporaryFolder folder;
  struct Case {
    std::optional<std::string> dataDir, xdgDataHome, home;
    fs::path expected;
  };
  // `YUMBORA_DATA_DIR` is used as it stands, while the XDG and home folders get a subfolder. An
  // empty variable counts as unset. The third case uses xdg2 so that its folder does not exist
  // yet.
  const Case cases[] = {
      {(folder / "data").string(), (folder / "xdg").string(), folder.path().string(), folder / "data"},
      {std::nullopt, (folder / "xdg").string(), folder.path().string(), folder / "xdg" / "yumbora"},
      {"", (folder / "xdg2").string(), folder.path().string(), folder / "xdg2" / "yumbora"},
      {std::nullopt, std::nullopt, (folder / "home").string(), folder / "home" / ".local" / "share" / "yumbora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.string());
    // Declared inside the loop, so each case starts from the original environment.
    EnvironmentScope environment;
    environment.set("YUMBORA_DATA_DIR", c.dataDir);
    environment.set("XDG_DATA_HOME", c.xdgDataHome);
    environment.set("HOME", c.home);
    auto data = Files::appDataDirectory();
    EXPECT_EQ(data, c.expected);
    EXPECT_TRUE(fs::is_directory(data));
    struct stat info {};
    ASSERT_EQ(stat(data.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions, which must give access to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto documents = Files::documentsDirectory();
    EXPECT_EQ(documents, c.expected / "Documents");
    EXPECT_TRUE(fs::is_directory(documents));
  }
}

TEST(FilesTest, TemporaryFolderExists) {
  auto temporary = Files::temporaryDirectory();
  EXPECT_TRUE(fs::is_directory(temporary));
  EXPECT_EQ(temporary.parent_path(), fs::temp_directory_path());
}

}  // namespace bundle_and_files_tests
