/*
 * Checks how a string table turns a key and its arguments into text, how it reads a folder of JSON
 * files, and how the free localized() function follows the installed table. The first test works
 * on a table built in memory. The second writes its own folder under the system's temporary
 * directory, loads from it, and then swaps the table that the whole process shares.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/strings/StringTable.h"

namespace platform::ui {
namespace presentation_string_table_test {

TEST(StringTables, LookupFallsBackToTheKeyAndFillsArguments) {
  // Each %@ takes the next argument and %% becomes a single percent sign. With one argument for
  // two places the second becomes empty, which leaves the two spaces in "at  (100%)".
  StringTable table(
      std::map<std::string, std::string>{{"greeting", "Hello"}, {"closed", "%@ is closed at %@ (100%%)"}});
  struct Case {
    const char* key;
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {"greeting", {}, "Hello"},
      {"Not in the table", {}, "Not in the table"},
      {"closed", {"Pizza Place", "22:00"}, "Pizza Place is closed at 22:00 (100%)"},
      {"closed", {"Pizza Place"}, "Pizza Place is closed at  (100%)"},
      {"%@ without entry", {"x"}, "x without entry"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.localized(c.key, c.arguments), c.expected) << c.key;
}

TEST(StringTables, FilesLoadAndBadFilesGiveAnEmptyTable) {
  auto dir = std::filesystem::temp_directory_path() / "yumbora-strings-test";
  std::filesystem::create_directories(dir / "strings");
  std::ofstream(dir / "strings" / "en.json") << R"({"Okay": "OK", "count": 3})";
  std::ofstream(dir / "strings" / "xx.json") << "{ not json";
  auto table = StringTable::load(dir.string());
  EXPECT_EQ(table.localized("Okay"), "OK");
  // The number 3 is no string, so this entry is left out while "Okay" from the same file still
  // loads.
  EXPECT_FALSE(table.contains("count"));
  EXPECT_EQ(StringTable::load(dir.string(), "xx").localized("Okay"), "Okay");
  EXPECT_EQ(StringTable::load(dir.string(), "missing").localized("Okay"), "Okay");
  std::filesystem::remove_all(dir);

  // The app's own table loads and keeps the keys the screens use.
  auto app = StringTable::load(ResourceCatalog::defaultFolder());
  for (const char* key : {"Enter ", "Cancel", "Okay"}) EXPECT_TRUE(app.contains(key)) << key;

  StringTable::install(StringTable(std::map<std::string, std::string>{{"Cancel", "Abbrechen"}}));
  EXPECT_EQ(localized("Cancel"), "Abbrechen");
  // An empty table makes localized() return the key, and leaves no German text behind for later
  // tests.
  StringTable::install({});
  EXPECT_EQ(localized("Cancel"), "Cancel");
}

}  // namespace presentation_string_table_test
}  // namespace platform::ui
