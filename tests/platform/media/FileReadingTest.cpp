// A file read with a cap holds at most the cap, whatever the file is or does while it is read: a file that grows
// is refused once one byte past the cap is read, and a pipe or a device is refused without being waited on.
#include "platform/media/FileReading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "tests/support/GrowingFile.h"

namespace platform::media {
namespace file_reading_test {

namespace fs = std::filesystem;

struct FileReadingTest : ::testing::Test {
  void SetUp() override {
    std::random_device random;
    folder = fs::temp_directory_path() / ("yumbora-file-reading-" + std::to_string(random()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path write(const std::string& name, std::size_t bytes) {
    std::ofstream(folder / name, std::ios::binary) << std::string(bytes, 'p');
    return folder / name;
  }

  fs::path folder;
};

TEST_F(FileReadingTest, AFileIsReadWholeUpToItsCapAndRefusedPastIt) {
  constexpr std::size_t kCap = 64 * 1024;
  ::mkfifo((folder / "pipe").c_str(), 0600);
  struct Case {
    const char* name;
    fs::path path;
    std::optional<std::size_t> read;
    std::size_t cap = kCap;
  };
  const std::vector<Case> cases{
      {"a small file", write("small", 10), 10},
      {"a file of the cap", write("whole", kCap), kCap},
      {"a file one byte past the cap", write("over", kCap + 1), std::nullopt},
      {"an empty file", write("empty", 0), std::nullopt},
      {"a missing file", folder / "missing", std::nullopt},
      {"a folder", folder, std::nullopt},
      {"a pipe nobody writes to", folder / "pipe", std::nullopt},
      {"a device that never ends", "/dev/zero", std::nullopt},
      // What its size said when it opened decides nothing: it holds more by the time it is read, as a file that
      // grows does.
      {"a file whose size says less than it holds", "/proc/self/maps", std::nullopt, 256},
  };
  for (const auto& c : cases) {
    std::string why;
    auto bytes = readFileAtMost(c.path, c.cap, &why);
    EXPECT_EQ(bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt, c.read) << c.name << ": " << why;
    EXPECT_EQ(why.empty(), c.read.has_value()) << c.name;
  }
}

// Reading what is there gives the writer time to keep ahead of the reader, which stops one byte past the cap.
TEST_F(FileReadingTest, AFileThatGrowsWhileItIsReadIsNeverHeldPastTheCap) {
  constexpr std::size_t kCap = 8u << 20;
  yumbora::testing::GrowingFile growing(folder / "growing", std::string(kCap - 1000, 'p'), 64u << 20);
  std::string why;
  auto bytes = readFileAtMost(growing.path(), kCap, &why);
  if (bytes) EXPECT_LE(bytes->size(), kCap) << "more than the cap was held";
  std::cout << "[ note ] " << (bytes ? std::to_string(bytes->size()) + " bytes read" : why) << ", the file grew by "
            << growing.grownBy() / 1024 << " KB" << std::endl;
}

}  // namespace file_reading_test
}  // namespace platform::media
