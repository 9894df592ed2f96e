#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

// A SQLite file in WAL mode with one connection per thread that uses it, so
// readers on several threads go alongside each other. A statement belongs to
// the thread that prepared it. The file is readable by its owner only.
class Database {
public:
  class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bindNull(int index);
    Statement& bind(int index, const std::optional<std::int64_t>& value);

    // True while there is a row to read; throws on an error.
    bool step();
    void run() { step(); }

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
  };

  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(std::string_view sql);
  Statement prepare(std::string_view sql) { return Statement(connection(), sql); }
  std::int64_t lastInsertId();
  // Closes the calling thread's connection, with its pages and its copy of the schema, once no statement of it
  // is left: for a thread done with the database (one that opened and seeded it, say). It opens again if the
  // thread uses the database after all.
  void releaseThreadConnection();

private:
  sqlite3* connection();
  sqlite3* open() const;

  std::filesystem::path file_;
  std::uint64_t serial_;
  std::mutex mutex_;
  std::unordered_map<std::thread::id, sqlite3*> connections_;
};

}  // namespace standin
