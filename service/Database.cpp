/*
 * Wraps SQLite so that each thread works on a connection of its own, and failures to open,
 * prepare, step or execute become exceptions. Statements and exec() get their handle from
 * connection(), which tries a thread-local cache first, then the map guarded by the mutex, and
 * opens a new connection last. A statement is prepared, bound, stepped and then read column by
 * column, and it has to be destroyed before its Database is.
 */
#include "service/Database.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace standin {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

Database::Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
    fail(db_, "prepare");
}

Database::Statement::~Statement() { sqlite3_finalize(statement_); }

Database::Statement& Database::Statement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Database::Statement& Database::Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's text may go before step()
  // runs. Parameter indexes count from 1, whereas the column indexes of the readers count from 0.
  sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Database::Statement& Database::Statement::bindNull(int index) {
  sqlite3_bind_null(statement_, index);
  return *this;
}

Database::Statement& Database::Statement::bind(int index, const std::optional<std::int64_t>& value) {
  return value ? bind(index, *value) : bindNull(index);
}

bool Database::Statement::step() {
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "step");
}

std::int64_t Database::Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Database::Statement::text(int column) const {
  // The text is fetched before its length: sqlite3_column_text may convert the value, and
  // sqlite3_column_bytes then counts the converted bytes. A NULL column reads as an empty string,
  // so isNull() is what tells the two apart.
  auto* bytes = sqlite3_column_text(statement_, column);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Database::Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

namespace {
// Starts at 1 because a serial of 0 marks an empty thread cache. Serials are not reused, so a
// cache entry left by a destroyed Database cannot match a later one, even at the same address.
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

Database::Database(const std::filesystem::path& file) : file_(file), serial_(nextSerial++) {
  // Created owner-only before SQLite opens it; its journal files take the same mode.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // The mode given to open() counts only when the file is created; the fchmod narrows a file that
  // was there already.
  if (fd < 0) throw std::runtime_error("cannot open " + file.string());
  ::fchmod(fd, 0600);
  ::close(fd);
  // Opening the first connection here makes a file SQLite cannot use fail the constructor instead
  // of a later query.
  connection();
}

// sqlite3_close refuses a connection that still has a statement, so all statements must be gone by
// now, and no other thread may be using the database.
Database::~Database() {
  for (auto& [thread, db] : connections_) sqlite3_close(db);
}

sqlite3* Database::open() const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails. The message is copied from it
    // before the handle is closed.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file_.string() + ": " + message);
  }
  sqlite3_busy_timeout(db, 5000);
  char* error = nullptr;
  // Each thread's connection keeps at most 256 KiB of pages: the file's pages stay in the system's cache, and
  // the default of 2 MiB a connection, times the threads, is memory the app beside an embedded service wants.
  if (sqlite3_exec(
          db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA cache_size=-256;",
          nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(db);
    throw std::runtime_error("sql: " + message);
  }
  return db;
}

namespace {
struct CachedConnection {
  std::uint64_t serial = 0;
  sqlite3* db = nullptr;
};
thread_local CachedConnection cached;
}  // namespace

void Database::releaseThreadConnection() {
  sqlite3* db = nullptr;
  {
    std::lock_guard lock(mutex_);
    auto found = connections_.find(std::this_thread::get_id());
    if (found == connections_.end()) return;
    db = found->second;
    connections_.erase(found);
  }
  // The cache may hold another Database's connection, which must stay. Clearing our own keeps
  // connection() from returning the closed handle.
  if (cached.serial == serial_) cached = {};
  // Unlike sqlite3_close, this form puts off the closing until the last statement is finalized.
  sqlite3_close_v2(db);
}

sqlite3* Database::connection() {
  if (cached.serial == serial_) return cached.db;
  std::lock_guard lock(mutex_);
  // If open() throws, a null entry stays in the map, and the thread's next call tries again.
  auto& db = connections_[std::this_thread::get_id()];
  if (!db) db = open();
  cached = {serial_, db};
  return db;
}

void Database::exec(std::string_view sql) {
  std::string text(sql);
  char* error = nullptr;
  if (sqlite3_exec(connection(), text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("sql: " + message);
  }
}

// SQLite keeps this number per connection, so it must be asked on the thread that did the insert,
// before that thread releases its connection.
std::int64_t Database::lastInsertId() { return sqlite3_last_insert_rowid(connection()); }

}  // namespace standin
