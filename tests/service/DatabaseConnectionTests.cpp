#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "service/Database.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

struct DatabaseFile {
  fs::path folder = fs::temp_directory_path() / ("database-connection-" + std::to_string(::getpid()));
  DatabaseFile() { fs::create_directories(folder); }
  ~DatabaseFile() { fs::remove_all(folder); }
};

std::int64_t countRows(Database& db) {
  auto count = db.prepare("SELECT count(*), sum(length(body)) FROM rows");
  count.step();
  return count.integer(0);
}

// A thread done with the database gives its connection's pages back; it opens a new one if it reads again, and
// another thread's connection goes on as it was.
TEST(DatabaseConnections, AThreadsConnectionReleasedGivesItsPagesBackAndOpensAgainWhenUsed) {
  DatabaseFile file;
  Database db(file.folder / "data.sqlite");
  db.exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, body TEXT)");
  db.exec("BEGIN");
  for (int i = 0; i < 400; ++i)
    db.prepare("INSERT INTO rows (body) VALUES (?)").bind(1, std::string(900, char('a' + i % 26))).run();
  db.exec("COMMIT");
  std::int64_t otherThreadsRows = 0;
  std::thread other([&] { otherThreadsRows = countRows(db); });
  other.join();
  EXPECT_EQ(otherThreadsRows, 400);

  EXPECT_EQ(countRows(db), 400);
  const auto held = sqlite3_memory_used();
  db.releaseThreadConnection();
  EXPECT_LT(sqlite3_memory_used(), held - 100 * 1024) << "its cached pages and schema went";
  db.releaseThreadConnection();  // nothing left to release
  EXPECT_EQ(countRows(db), 400) << "opened again on use";
  db.prepare("INSERT INTO rows (body) VALUES ('late')").run();
  EXPECT_EQ(countRows(db), 401);
}

}  // namespace
}  // namespace standin
