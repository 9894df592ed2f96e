/*
 * Exercises a key-value store kept in a SQLite file, through its own interface and through raw
 * SQLite connections that play the part of other programs. Values go in as Json, are stored as
 * marked CBOR blobs and must come back as the same kind. Unreadable rows, refused values and
 * foreign files must not cost any data already there. Several tests close one store before opening
 * another on the same file, so that what they read comes from disk.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "tests/platform/foundation/TemporaryFolder.h"

using namespace platform::foundation;

namespace user_defaults_tests {

// The folder must be declared before the file path, because members are initialized in that order
// and the path is built from the folder. Stores made inside a test body are gone before the
// fixture removes the folder.
class UserDefaultsTest : public ::testing::Test {
protected:
  TemporaryFolder folder;
  std::filesystem::path file = folder / "defaults.sqlite";

  // Writes a row the way another program might, bypassing the store.
  void writeRawRow(const std::string& key, const std::string& sqlValue) {
    // The table has to exist already, so a UserDefaults must have opened the file first. The value
    // is pasted in as SQL and brings its own quotes or X'' form, and the key must not contain a
    // quote.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string sql = "INSERT OR REPLACE INTO defaults (key, value) VALUES ('" + key + "', " + sqlValue + ")";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message from sqlite3_exec belongs to the caller. Freeing null is harmless when there was
    // no error.
    sqlite3_free(error);
    sqlite3_close(db);
  }

  int rawRowCount() {
    sqlite3* db = nullptr;
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM defaults", -1, &statement, nullptr);
    sqlite3_step(statement);
    int count = sqlite3_column_int(statement, 0);
    // The statement has to go first, since sqlite3_close refuses to close a connection that still
    // has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
  }
};

TEST_F(UserDefaultsTest, EveryKindReadsBackAsTheSameKindAfterReopening) {
  const std::vector<std::pair<std::string, Json>> values = {
      {"text", "Apple Pay"},
      {"empty text", ""},
      {"unicode", "Caf\u00e9 \U0001F355"},
      {"integer", 42},
      {"largest", std::numeric_limits<std::int64_t>::max()},
      {"smallest", std::numeric_limits<std::int64_t>::min()},
      {"double", 2.5},
      {"whole double", 3.0},
      {"true", true},
      {"false", false},
      {"bytes", Json::binary({0x00, 0xFF, 0x10, 0x00})},
      {"array", Json::array({1, "two", false, Json::array({3.5})})},
      {"dictionary",
       Json{{"id", 7}, {"name", "Main St"}, {"flags", {{"default", true}}}, {"raw", Json::binary({1, 2})}}},
      {"empty dictionary", Json::object()},
  };
  {
    // The inner scope closes this store before the next one opens the file.
    UserDefaults defaults(file);
    for (const auto& [key, value] : values) EXPECT_TRUE(defaults.set(key, value)) << key;
  }
  UserDefaults reopened(file);
  for (const auto& [key, value] : values) {
    SCOPED_TRACE(key);
    auto stored = reopened.value(key);
    ASSERT_TRUE(stored.has_value());
    // Json compares 3 and 3.0 as equal, so the type needs its own check to catch a double that
    // came back as an integer.
    EXPECT_EQ(stored->type(), value.type());
    EXPECT_EQ(*stored, value);
  }
  EXPECT_EQ(reopened.keys().size(), values.size());
}

// Reads do not convert between kinds, with one exception: number() also accepts an integer. The
// reverse does not hold, so 2.0 is no integer even though it is whole, and the text "12" is not a
// number.
TEST_F(UserDefaultsTest, TypedReadsGiveNothingForAnotherKind) {
  UserDefaults defaults(file);
  defaults.set("bool", true);
  defaults.set("text", "12");
  defaults.set("int", 12);
  defaults.set("double", 2.0);
  defaults.set("dict", Json{{"a", 1}});
  defaults.set("list", Json::array({Json{{"a", 1}}}));
  defaults.setBytes("bytes", {1, 2, 3});

  EXPECT_EQ(defaults.boolean("bool"), true);
  EXPECT_EQ(defaults.integer("bool"), std::nullopt);
  EXPECT_EQ(defaults.number("bool"), std::nullopt);
  EXPECT_EQ(defaults.string("bool"), std::nullopt);

  EXPECT_EQ(defaults.string("text"), "12");
  EXPECT_EQ(defaults.integer("text"), std::nullopt);
  EXPECT_EQ(defaults.dictionary("text"), std::nullopt);

  EXPECT_EQ(defaults.integer("int"), 12);
  EXPECT_EQ(defaults.number("int"), 12.0);
  EXPECT_EQ(defaults.boolean("int"), std::nullopt);
  EXPECT_EQ(defaults.string("int"), std::nullopt);

  EXPECT_EQ(defaults.number("double"), 2.0);
  EXPECT_EQ(defaults.integer("double"), std::nullopt);

  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(defaults.dictionary("dict"), (Json{{"a", 1}}));
  EXPECT_EQ(defaults.string("dict"), std::nullopt);
  EXPECT_EQ(defaults.array("dict"), std::nullopt);
  EXPECT_EQ(defaults.array("list"), Json::array({Json{{"a", 1}}}));
  EXPECT_EQ(defaults.dictionary("list"), std::nullopt);

  EXPECT_EQ(defaults.bytes("bytes"), (UserDefaults::Bytes{1, 2, 3}));
  EXPECT_EQ(defaults.string("bytes"), std::nullopt);
  EXPECT_EQ(defaults.bytes("missing"), std::nullopt);
}

// flag() is looser than boolean(): any non-zero number counts as true, even 0.5. Text and
// containers do not, so "true" stored as text gives false.
TEST_F(UserDefaultsTest, FlagLookupIsFalseUnlessTrueOrNonZero) {
  UserDefaults defaults(file);
  const std::pair<Json, bool> cases[] = {
      {true, true},
      {false, false},
      {1, true},
      {0, false},
      {0.5, true},
      {"true", false},
      {"", false},
      {Json::object(), false},
      {Json::array({1}), false},
  };
  for (const auto& [stored, expected] : cases) {
    defaults.set("is_login", stored);
    EXPECT_EQ(defaults.flag("is_login"), expected) << stored.dump();
  }
  // A key that was never stored reads as false.
  EXPECT_FALSE(defaults.flag("is_welecome"));
}

TEST_F(UserDefaultsTest, NothingRemovesAndLaterSetsReplace) {
  UserDefaults defaults(file);
  EXPECT_TRUE(defaults.set("selected_payment_mode", "COD"));
  EXPECT_TRUE(defaults.set("selected_payment_mode", "Stripe"));
  EXPECT_EQ(defaults.string("selected_payment_mode"), "Stripe");
  // Storing null at the top level removes the key and reports success, as does removing a key that
  // does not exist.
  EXPECT_TRUE(defaults.set("selected_payment_mode", nullptr));
  EXPECT_EQ(defaults.value("selected_payment_mode"), std::nullopt);
  EXPECT_TRUE(defaults.remove("never stored"));
  EXPECT_TRUE(defaults.keys().empty());
}

// A null nested inside a value is refused, unlike a bare null, which removes the key. Discarded
// values and nesting beyond the limit are refused as well, and the value stored before must
// survive each refusal.
TEST_F(UserDefaultsTest, UnstorableValuesAreRefusedAndKeepTheEarlierValue) {
  UserDefaults defaults(file);
  defaults.set("userData", Json{{"id", 1}});
  Json tooDeep = Json::array();
  // Each pass wraps the array once more, ending at 601 levels.
  for (int i = 0; i < 600; ++i) tooDeep = Json::array({tooDeep});
  const Json refused[] = {
      Json{{"id", 2}, {"name", nullptr}},
      Json::array({1, nullptr}),
      Json(Json::value_t::discarded),
      tooDeep,
  };
  for (const auto& value : refused) {
    EXPECT_FALSE(defaults.set("userData", value));
    EXPECT_EQ(defaults.dictionary("userData"), (Json{{"id", 1}}));
  }
}

// Lengths on each side of the CBOR head's size steps (in the head, then 1, 2 and 4 more bytes).
TEST_F(UserDefaultsTest, AnArrayOfEncodedElementsReadsBackAsTheSameArray) {
  UserDefaults defaults(file);
  const Json line{{"id", 7}, {"name", "Line"}, {"price", 4.5}};
  // Each element is encoded once and then shared by pointer, so both encodings must outlive the
  // arrays built from them.
  auto lineEncoding = UserDefaults::encodeElement(line);
  auto numberEncoding = UserDefaults::encodeElement(Json(-3));
  ASSERT_TRUE(lineEncoding && numberEncoding);
  for (std::size_t count : {0, 1, 23, 24, 255, 256, 65535, 65536}) {
    Json array = Json::array();
    std::vector<const UserDefaults::Bytes*> elements;
    for (std::size_t i = 0; i < count; ++i) {
      // The first element differs from the rest, so a wrong order or a lost first element would
      // show.
      array.push_back(i == 0 ? line : Json(-3));
      elements.push_back(i == 0 ? &*lineEncoding : &*numberEncoding);
    }
    ASSERT_TRUE(defaults.setEncodedArray("previous_cart", elements)) << count;
    EXPECT_EQ(defaults.array("previous_cart"), array) << count;
  }
  Json deepest = Json::array();
  // One empty array plus 511 wrappings makes 512 levels. set() takes that, but as an element it
  // would sit one level deeper, at 513, so encodeElement refuses it. Moving avoids copying the
  // whole nest on each pass.
  for (int i = 0; i < 511; ++i) {
    Json wrapped = Json::array();
    wrapped.push_back(std::move(deepest));
    deepest = std::move(wrapped);
  }
  EXPECT_TRUE(defaults.set("deep", deepest)) << "as deep as set() takes";
  EXPECT_FALSE(UserDefaults::encodeElement(deepest)) << "one level deeper inside an array";
  EXPECT_FALSE(UserDefaults::encodeElement(Json{{"name", nullptr}}));
  EXPECT_FALSE(UserDefaults::encodeElement(nullptr));
  const UserDefaults::Bytes empty;
  // One empty encoding is enough to refuse the whole array.
  EXPECT_FALSE(defaults.setEncodedArray("previous_cart", {&*lineEncoding, &empty}));
  // 65536 is the last count the loop above stored.
  EXPECT_EQ(defaults.array("previous_cart")->size(), 65536u) << "a refused array leaves the earlier one";
}

TEST_F(UserDefaultsTest, DamagedOrForeignRowsReadAsNothingAndStayInPlace) {
  {
    // Opening the store creates the table that writeRawRow inserts into.
    UserDefaults defaults(file);
    defaults.set("good", "kept");
  }
  std::string deep = "X'D9D9F7";
  // 81 is the CBOR head of an array with one element, so this nests 200000 arrays around the
  // number 1. The reader has to give up on the depth without running out of stack.
  for (int i = 0; i < 200000; ++i) deep += "81";
  deep += "01'";
  // D9D9F7 is the standard tag that marks data as CBOR, and stored values start with it. The
  // truncated text announces ten bytes (6A) but has two, and the huge array claims a 64-bit length
  // with nothing behind it. In the trailing case 01 is already a complete value, so the FF after
  // it spoils the row.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"text row", "'hello'"},
      {"integer row", "7"},
      {"real row", "1.5"},
      {"blob without mark", "X'6449455446'"},
      {"mark only", "X'D9D9F7'"},
      {"truncated text", "X'D9D9F76A6162'"},
      {"array claiming huge length", "X'D9D9F79BFFFFFFFFFFFFFFFF'"},
      {"trailing bytes", "X'D9D9F701FF'"},
      {"stored null", "X'D9D9F7F6'"},
      {"deeply nested", deep},
      {"empty blob", "X''"},
  };
  for (const auto& [key, sql] : rows) writeRawRow(key, sql);

  UserDefaults defaults(file);
  for (const auto& [key, sql] : rows) {
    SCOPED_TRACE(key);
    EXPECT_EQ(defaults.value(key), std::nullopt);
    EXPECT_EQ(defaults.string(key), std::nullopt);
    EXPECT_EQ(defaults.dictionary(key), std::nullopt);
  }
  EXPECT_EQ(defaults.string("good"), "kept");
  // Eleven damaged rows and the good one make twelve: reading a bad row must not delete it.
  EXPECT_EQ(rawRowCount(), static_cast<int>(rows.size()) + 1);
}

TEST_F(UserDefaultsTest, FileThatIsNotAStoreIsLeftUntouched) {
  const std::string junk = "this is not a database, but someone's notes\n";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // store opens the file.
  std::ofstream(file) << junk;

  UserDefaults defaults(file);
  // Construction does not throw on a foreign file. The store stays closed, reads give nothing and
  // writes return false.
  EXPECT_FALSE(defaults.isOpen());
  EXPECT_EQ(defaults.value("userData"), std::nullopt);
  EXPECT_FALSE(defaults.set("userData", Json{{"id", 1}}));

  std::ifstream in(file);
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, junk);
}

// The child process writes and ends without running the store's destructor, so the parent finds
// the values only if set() had already committed them.
TEST_F(UserDefaultsTest, AWriteSurvivesAProcessThatEndsWithoutClosing) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* defaults = new UserDefaults(file);  // never closed: the process just ends
    bool stored = defaults->set("userData", Json{{"id", 5}, {"email", "a@b.c"}}) && defaults->set("is_login", true);
    // _exit ends the child at once. Returning into GoogleTest would tear down the fixture and
    // delete the folder the parent still needs.
    _exit(stored ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  UserDefaults defaults(file);
  EXPECT_EQ(defaults.dictionary("userData"), (Json{{"id", 5}, {"email", "a@b.c"}}));
  EXPECT_EQ(defaults.boolean("is_login"), true);
}

TEST_F(UserDefaultsTest, UsesWriteAheadLoggingAndSeesOtherConnectionsWrites) {
  UserDefaults first(file);
  UserDefaults second(file);
  first.set("device_token", "abc");
  // The second store was open before the write, so it must look in the file and not rely on what
  // it saw when opening.
  EXPECT_EQ(second.string("device_token"), "abc");

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Four threads share one store and write 25 separate keys each, so any lost write brings the count
// below 100.
TEST_F(UserDefaultsTest, WritesFromManyThreadsAllLand) {
  UserDefaults defaults(file);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) defaults.set("key-" + std::to_string(t) + "-" + std::to_string(i), i);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(defaults.keys().size(), 100u);
  EXPECT_EQ(defaults.integer("key-3-24"), 24);
}

TEST_F(UserDefaultsTest, NonFiniteDoublesAreKept) {
  UserDefaults defaults(file);
  defaults.set("inf", std::numeric_limits<double>::infinity());
  defaults.set("nan", std::nan(""));
  EXPECT_EQ(defaults.number("inf"), std::numeric_limits<double>::infinity());
  // NaN equals nothing, itself included, so presence and isnan are checked in place of equality.
  ASSERT_TRUE(defaults.number("nan").has_value());
  EXPECT_TRUE(std::isnan(*defaults.number("nan")));
}

TEST_F(UserDefaultsTest, StandardDefaultsFollowTheTestPath) {
  UserDefaults::setStandardPath(file);
  EXPECT_EQ(UserDefaults::standardPath(), file);
  UserDefaults::standard().set("is_login", true);
  EXPECT_EQ(UserDefaults(file).boolean("is_login"), true);

  auto other = folder / "other.sqlite";
  // A new path takes effect even after standard() has been used, and the flag written to the first
  // file must not show up in the second.
  UserDefaults::setStandardPath(other);
  EXPECT_EQ(UserDefaults::standard().path(), other);
  EXPECT_EQ(UserDefaults::standard().boolean("is_login"), std::nullopt);
}

// Runs one or more statements on a connection of its own. A failing statement is reported as a
// test failure along with its SQL, while a file that cannot be opened only gives false.
bool execOn(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  char* error = nullptr;
  const bool done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
  if (!done) ADD_FAILURE() << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  return done;
}

// Tells the two table layouts apart: a WITHOUT ROWID table has no rowid column, so the query
// already fails to compile and never needs to run. A file that cannot be opened also gives false.
bool keepsRowIds(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_stmt* statement = nullptr;
  const bool has = sqlite3_prepare_v2(db, "SELECT rowid FROM defaults", -1, &statement, nullptr) == SQLITE_OK;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return has;
}

// Opening a file whose table was made WITHOUT ROWID should move its rows to a table with row ids.
// If the move is blocked, the store must go on working with the old table and lose nothing.
TEST_F(UserDefaultsTest, AFileOfTheEarlierLayoutKeepsEveryValue) {
  Json basket = Json::array();
  // 300 lines with 200-character names make a value of more than 60000 bytes.
  for (int line = 0; line < 300; ++line) basket.push_back(Json{{"id", line}, {"name", std::string(200, 'x')}});
  const std::vector<std::pair<std::string, Json>> stored{
      {"email", "diner@example.com"},          {"count", 42},      {"is_login", true},
      {"photo", Json::binary({0, 1, 2, 255})}, {"basket", basket}, {"address", Json{{"postcode", "YB1 2AB"}}}};
  // The name also forms the file names, so each case works on files of its own.
  struct Case {
    const char* name;
    // Something another program left where the values are moved through.
    const char* inTheWay;
    bool moved;
  };
  const Case cases[] = {{"the earlier layout", "", true},
                        {"a table in the way of the move", "CREATE TABLE defaults_moving (x);", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto earlier = folder / (std::string(c.name) + ".sqlite");
    const auto encodings = folder / (std::string(c.name) + "-encodings.sqlite");
    {
      // This store exists only to produce the encoded values, which are copied below into a table
      // of the earlier layout.
      UserDefaults writer(encodings);
      for (const auto& [key, value] : stored) ASSERT_TRUE(writer.set(key, value));
    }
    // The file as the earlier program made it, holding the rows exactly as it wrote them.
    ASSERT_TRUE(execOn(earlier,
                       "PRAGMA journal_mode=WAL;"
                       "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;" +
                           std::string(c.inTheWay) + "ATTACH '" + encodings.string() +
                           "' AS written;"
                           "INSERT INTO defaults SELECT key, value FROM written.defaults;"));
    // Confirms the starting point, without which the check for the move would prove nothing.
    ASSERT_FALSE(keepsRowIds(earlier));
    {
      UserDefaults defaults(earlier);
      ASSERT_TRUE(defaults.isOpen());
      for (const auto& [key, value] : stored) EXPECT_EQ(defaults.value(key), value) << key;
      // Changes only the local basket, as the list holds its own copy. The first case stores 299
      // lines and the second, which goes on from there, 298.
      basket.erase(basket.begin());
      EXPECT_TRUE(defaults.set("basket", basket));
      EXPECT_TRUE(defaults.set("added", "later"));
    }
    // Checked after the store has closed. Only the unobstructed case ends up with row ids.
    EXPECT_EQ(keepsRowIds(earlier), c.moved);
    UserDefaults reopened(earlier);
    for (const auto& [key, value] : stored)
      if (key != "basket") EXPECT_EQ(reopened.value(key), value) << key;
    EXPECT_EQ(reopened.value("basket"), basket);
    EXPECT_EQ(reopened.string("added"), "later");
    // The six original keys and "added" make seven, so the move neither dropped nor duplicated a
    // row.
    EXPECT_EQ(reopened.keys().size(), stored.size() + 1);
  }
}

// JSON has no type for bytes, so a binary value at any depth makes the whole conversion give
// nothing. A value without bytes comes back unchanged.
TEST(DefaultsValueTest, PlainJsonPassesAndBytesDoNot) {
  Json record{{"id", 1}, {"items", Json::array({Json{{"qty", 2}}})}};
  EXPECT_EQ(jsonFromDefaultsValue(record), record);
  EXPECT_EQ(jsonFromDefaultsValue(Json{{"photo", Json::binary({1})}}), std::nullopt);
  EXPECT_EQ(jsonFromDefaultsValue(Json::array({Json::array({Json::binary({1})})})), std::nullopt);
}

}  // namespace user_defaults_tests
