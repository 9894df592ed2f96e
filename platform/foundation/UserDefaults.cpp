/*
 * Keeps typed values under string keys in one SQLite table, each encoded as marked CBOR. Writes
 * check the value, encode it and end in one upsert; the typed getters read through a single lookup
 * that decodes the row and then test the type, so a missing key, a damaged row and a wrong type
 * all look the same to the caller. The instance mutex guards the connection and its kept
 * statements: public methods take it, while opening, closing and fetching a statement expect it to
 * be held. A separate mutex guards the shared instance and its path, and is taken before the
 * instance's own.
 */
#include "platform/foundation/UserDefaults.h"

#include <sqlite3.h>

#include <array>
#include <memory>
#include <system_error>

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace platform::foundation {

namespace {
namespace fs = std::filesystem;

// Every stored value is CBOR behind the self-describe tag, so a row written by
// anything else is recognised and read as nothing.
constexpr std::array<std::uint8_t, 3> kStoredValueMark{0xD9, 0xD9, 0xF7};

// For statements used once; those kept by UserDefaults are finalized in close() instead.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Gives an empty handle after logging when the SQL does not compile, so callers test the result
// before stepping it.
Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    logLine(std::string("Defaults: ") + sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

// Files written before kept the whole rows in the key's index (a table without row ids, which has no rowid
// column to select).
bool valuesLiveInKeyIndex(sqlite3* db) {
  // The statement is compiled but not run: compiling alone fails when there is no rowid column.
  // The table must already exist, since a missing one would fail in the same way.
  sqlite3_stmt* statement = nullptr;
  const bool hasRowIds =
      sqlite3_prepare_v2(db, "SELECT rowid FROM defaults LIMIT 0", -1, &statement, nullptr) == SQLITE_OK;
  sqlite3_finalize(statement);
  return !hasRowIds;
}

// Copies every row into a table of the present layout in one transaction: the old table stays as it was
// (and in use) if any step fails or the program stops halfway.
void moveValuesOutOfKeyIndex(sqlite3* db) {
  // BEGIN IMMEDIATE takes the write lock before anything is read, so no other connection can
  // change rows during the copy. The old table is dropped before the rename because the name must
  // be free.
  const char* move =
      "BEGIN IMMEDIATE;"
      "CREATE TABLE defaults_moving (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
      "INSERT INTO defaults_moving (key, value) SELECT key, value FROM defaults;"
      "DROP TABLE defaults;"
      "ALTER TABLE defaults_moving RENAME TO defaults;"
      "COMMIT;";
  char* message = nullptr;
  if (sqlite3_exec(db, move, nullptr, nullptr, &message) == SQLITE_OK) return;
  logLine(std::string("Defaults: the stored values stay in their old layout: ") +
          (message ? message : "unknown error"));
  sqlite3_free(message);
  // sqlite3_exec stops at the first failing statement and leaves the transaction open. Without the
  // rollback, later writes would join it and not be committed.
  sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
}

// Leaves a kept statement ready for its next use, whichever way the use ended.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    if (!statement_) return;
    // The reset ends the running query and its hold on the database. Clearing the bindings drops
    // the pointer to a value bound without a copy, which would otherwise outlast its buffer.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }
  explicit operator bool() const { return statement_ != nullptr; }

private:
  sqlite3_stmt* statement_;
};

// The length is passed along, so the key needs no terminating NUL; SQLite takes its own copy of
// the bytes.
bool bindKey(sqlite3_stmt* statement, int index, std::string_view key) {
  return sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// Deeper values are neither written nor read, so a damaged row cannot drive the
// decoder's recursion past the stack.
constexpr std::size_t kMaximumDepth = 512;

// Builds the value like the library's own DOM reader, but stops at the depth
// limit before the reader descends any further.
class DepthLimitedReader : public nlohmann::json_sax<Json> {
public:
  // With false, the inner builder reports errors through its return value rather than by throwing.
  explicit DepthLimitedReader(Json& result) : dom_(result, false) {}
  bool null() override { return dom_.null(); }
  bool boolean(bool value) override { return dom_.boolean(value); }
  bool number_integer(number_integer_t value) override { return dom_.number_integer(value); }
  // CBOR has no signed/unsigned distinction for non-negative numbers; keep them
  // signed as code writes them, unless they only fit unsigned.
  bool number_unsigned(number_unsigned_t value) override {
    // 5 is kept as signed 5, while 9223372036854775808 (INT64_MAX + 1) stays unsigned.
    if (value <= static_cast<number_unsigned_t>(INT64_MAX))
      return dom_.number_integer(static_cast<number_integer_t>(value));
    return dom_.number_unsigned(value);
  }
  bool number_float(number_float_t value, const string_t& text) override { return dom_.number_float(value, text); }
  bool string(string_t& value) override { return dom_.string(value); }
  bool binary(binary_t& value) override { return dom_.binary(value); }
  bool start_object(std::size_t elements) override { return deeper() && dom_.start_object(elements); }
  bool key(string_t& value) override { return dom_.key(value); }
  bool end_object() override { return shallower() && dom_.end_object(); }
  bool start_array(std::size_t elements) override { return deeper() && dom_.start_array(elements); }
  bool end_array() override { return shallower() && dom_.end_array(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
  // Counts the container about to open: the 512th nested level passes and the 513th returns false,
  // which ends the parse.
  bool deeper() { return ++depth_ <= kMaximumDepth; }
  bool shallower() {
    --depth_;
    return true;
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t depth_ = 0;
};

// Must agree with the reader's limit. The outermost container has depth 0, so depths 0 to 511 give
// the same 512 levels. A null inside a container is refused at every level; a null on its own
// passes here, so callers deal with it first.
bool isStorable(const Json& value, std::size_t depth = 0) {
  switch (value.type()) {
    case Json::value_t::discarded:
      return false;
    case Json::value_t::array:
    case Json::value_t::object:
      if (depth >= kMaximumDepth) return false;
      for (const auto& element : value) {
        if (element.is_null() || !isStorable(element, depth + 1)) return false;
      }
      return true;
    default:
      return true;
  }
}

// Gives nothing for a row that is too short, lacks the mark, is malformed, or has bytes left over
// after the one value (the strict flag).
std::optional<Json> decodeStored(const void* data, int size) {
  if (!data || size < static_cast<int>(kStoredValueMark.size())) return std::nullopt;
  auto* bytes = static_cast<const std::uint8_t*>(data);
  if (!std::equal(kStoredValueMark.begin(), kStoredValueMark.end(), bytes)) return std::nullopt;
  Json value;
  try {
    DepthLimitedReader reader(value);
    if (!Json::sax_parse(bytes + kStoredValueMark.size(), bytes + size, &reader, nlohmann::detail::input_format_t::cbor,
                         true)) {
      return std::nullopt;
    }
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  if (value.is_discarded() || value.is_null()) return std::nullopt;
  return value;
}

// Guards both the path override and the instance pointer below. Being statics inside functions,
// all three are set up on first use, whatever the order in which other globals are initialised.
std::mutex& standardMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<fs::path>& standardOverride() {
  static std::optional<fs::path> path;
  return path;
}

// The object is not deleted, so references handed out by standard() stay valid until the program
// ends.
UserDefaults*& standardInstance() {
  static UserDefaults* instance = nullptr;
  return instance;
}
}  // namespace

// Created on the first call. An instance is returned even if its file could not be opened;
// isOpen() tells the difference.
UserDefaults& UserDefaults::standard() {
  std::lock_guard lock(standardMutex());
  auto& instance = standardInstance();
  if (!instance) {
    instance =
        new UserDefaults(standardOverride() ? *standardOverride() : Files::appDataDirectory() / "defaults.sqlite");
  }
  return *instance;
}

// Before the first standard() call this just records the path. Afterwards the existing object is
// switched to the new file, so references already held read and write there.
void UserDefaults::setStandardPath(const fs::path& file) {
  std::lock_guard lock(standardMutex());
  standardOverride() = file;
  if (auto* instance = standardInstance()) {
    // open() and close() do not lock, and another thread may be using the connection through a
    // reference it holds.
    std::lock_guard instanceLock(instance->mutex_);
    instance->close();
    instance->open(file);
  }
}

fs::path UserDefaults::standardPath() {
  std::lock_guard lock(standardMutex());
  if (standardOverride()) return *standardOverride();
  return Files::appDataDirectory() / "defaults.sqlite";
}

UserDefaults::UserDefaults(const fs::path& file) {
  std::lock_guard lock(mutex_);
  open(file);
}

UserDefaults::~UserDefaults() {
  std::lock_guard lock(mutex_);
  close();
}

// Needs the mutex held and no connection open. On failure db_ ends up null, and reads then give
// nothing and writes false.
void UserDefaults::open(const fs::path& file) {
  path_ = file;
  std::error_code error;
  // An error here is not reported by itself; if the directory is missing, opening the file fails
  // next and is logged.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    logLine("Defaults: cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
    // SQLite can hand back a handle even when opening fails. The message is read from it first,
    // then it has to be released.
    close();
    return;
  }
  // Set before the setup statements, so they too wait up to five seconds for another connection's
  // lock instead of failing at once.
  sqlite3_busy_timeout(db_, 5000);
  // In WAL a commit is in the log file once written: a killed program loses nothing, and only a power
  // loss may take back the last commits before the log is synced at a checkpoint.
  // The values live in the table's rows and the key index holds only keys, so replacing a large value
  // rewrites its row alone rather than moving it through the index.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS defaults (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);";
  char* message = nullptr;
  if (sqlite3_exec(db_, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    logLine("Defaults: cannot use " + file.string() + ": " + (message ? message : "unknown error"));
    sqlite3_free(message);
    close();
    return;
  }
  // A failed move does not close the store, as the statements used here work with either layout.
  if (valuesLiveInKeyIndex(db_)) moveValuesOutOfKeyIndex(db_);
}

// Prepares each statement on first use and keeps it in its slot until close(). A failed
// preparation leaves the slot null, so the next call tries again. Call with the mutex held, and
// wrap the result in StatementUse so it is reset.
sqlite3_stmt* UserDefaults::statement(Query query) const {
  auto& kept = statements_[static_cast<std::size_t>(query)];
  if (kept || !db_) return kept;
  const char* sql = nullptr;
  switch (query) {
    case Query::read:
      sql = "SELECT value FROM defaults WHERE key = ?1";
      break;
    case Query::store:
      // An existing key's row is updated where it is.
      sql = "INSERT INTO defaults (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
      break;
    case Query::remove:
      sql = "DELETE FROM defaults WHERE key = ?1";
      break;
    case Query::count:
      return nullptr;
  }
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &kept, nullptr) != SQLITE_OK) {
    logLine(std::string("Defaults: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(kept);
    kept = nullptr;
  }
  return kept;
}

// Finalizes the statements before the connection they belong to. Nulling every pointer makes a
// second call harmless, as when a failed open() is followed by the destructor.
void UserDefaults::close() {
  for (auto& kept : statements_) {
    sqlite3_finalize(kept);
    kept = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool UserDefaults::isOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

std::optional<Json> UserDefaults::value(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  StatementUse use(statement(Query::read));
  if (!use || !bindKey(use.get(), 1, key)) return std::nullopt;
  // An absent key gives SQLITE_DONE here, not a row.
  if (sqlite3_step(use.get()) != SQLITE_ROW) return std::nullopt;
  if (sqlite3_column_type(use.get(), 0) != SQLITE_BLOB) return std::nullopt;
  // The blob belongs to the statement and is valid until its reset. Decoding finishes before `use`
  // is destroyed, so the returned value does not point into it.
  return decodeStored(sqlite3_column_blob(use.get(), 0), sqlite3_column_bytes(use.get(), 0));
}

std::optional<std::string> UserDefaults::string(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_string()) return std::nullopt;
  return stored->get<std::string>();
}

std::optional<std::int64_t> UserDefaults::integer(std::string_view key) const {
  auto stored = value(key);
  if (!stored) return std::nullopt;
  // Tested first because is_number_integer() is also true for unsigned numbers, and a value above
  // INT64_MAX would turn negative in the cast. Floating-point values are refused, even 3.0.
  if (stored->is_number_unsigned()) {
    auto number = stored->get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (!stored->is_number_integer()) return std::nullopt;
  return stored->get<std::int64_t>();
}

// Accepts integers too; those beyond 2^53 in size may be rounded.
std::optional<double> UserDefaults::number(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_number()) return std::nullopt;
  return stored->get<double>();
}

std::optional<bool> UserDefaults::boolean(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_boolean()) return std::nullopt;
  return stored->get<bool>();
}

// Looser than boolean(): a stored 1 is true here but nothing there. A string such as "true" counts
// as false.
bool UserDefaults::flag(std::string_view key) const {
  auto stored = value(key);
  if (!stored) return false;
  if (stored->is_boolean()) return stored->get<bool>();
  if (stored->is_number()) return stored->get<double>() != 0;
  return false;
}

std::optional<UserDefaults::Bytes> UserDefaults::bytes(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_binary()) return std::nullopt;
  const auto& binary = stored->get_binary();
  return Bytes(binary.begin(), binary.end());
}

std::optional<Json> UserDefaults::array(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_array()) return std::nullopt;
  return stored;
}

std::optional<Json> UserDefaults::dictionary(std::string_view key) const {
  auto stored = value(key);
  if (!stored || !stored->is_object()) return std::nullopt;
  return stored;
}

// Null means removal, so the result is then that of remove(). A value that cannot be stored leaves
// the old one in place.
bool UserDefaults::set(std::string_view key, const Json& value) {
  if (value.is_null()) return remove(key);
  if (!isStorable(value)) return false;
  std::vector<std::uint8_t> encoded(kStoredValueMark.begin(), kStoredValueMark.end());
  // Appends after the mark already in the buffer.
  Json::to_cbor(value, encoded);
  return store(key, encoded);
}

// The result carries no mark, so it is not a stored value by itself but a piece for
// setEncodedArray(), which lets callers keep encoded elements and reuse them.
std::optional<UserDefaults::Bytes> UserDefaults::encodeElement(const Json& value) {
  // As an element sits one level down in its array.
  if (value.is_null() || !isStorable(value, 1)) return std::nullopt;
  Bytes encoded;
  Json::to_cbor(value, encoded);
  return encoded;
}

// Joins elements without decoding them. Their bytes are not checked, so each must be exactly one
// item as encodeElement() makes it; otherwise the count in the head disagrees with the content and
// the array is misread or refused.
bool UserDefaults::setEncodedArray(std::string_view key, const std::vector<const Bytes*>& elements) {
  // The array's head takes at most nine bytes: one for the type and eight for the count.
  std::size_t size = kStoredValueMark.size() + 9;
  for (const auto* element : elements) {
    if (!element || element->empty()) return false;
    size += element->size();
  }
  Bytes encoded(kStoredValueMark.begin(), kStoredValueMark.end());
  encoded.reserve(size);
  // The array's head as the CBOR writer makes it: major type 4 with the shortest length that holds the count.
  const auto count = static_cast<std::uint64_t>(elements.size());
  // Writes the count with its high byte first. For 300 (0x012C) the two-byte form gives 99 01 2C;
  // a count of 5 needs no extra bytes and is just 85.
  auto appendLength = [&](std::uint8_t head, int bytes) {
    encoded.push_back(head);
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) encoded.push_back(std::uint8_t(count >> shift));
  };
  if (count < 24)
    encoded.push_back(std::uint8_t(0x80 + count));
  else if (count <= 0xFF)
    appendLength(0x98, 1);
  else if (count <= 0xFFFF)
    appendLength(0x99, 2);
  else if (count <= 0xFFFFFFFF)
    appendLength(0x9A, 4);
  else
    appendLength(0x9B, 8);
  for (const auto* element : elements) encoded.insert(encoded.end(), element->begin(), element->end());
  return store(key, encoded);
}

// Callers encode before calling, so the mutex is held for the database work alone. No transaction
// is open here, so the step commits by itself.
bool UserDefaults::store(std::string_view key, const Bytes& encoded) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  StatementUse use(statement(Query::store));
  if (!use || !bindKey(use.get(), 1, key)) return false;
  // The encoding outlives the statement's use (its bindings are cleared after), so SQLite need not copy it.
  if (sqlite3_bind_blob(use.get(), 2, encoded.data(), static_cast<int>(encoded.size()), SQLITE_STATIC) != SQLITE_OK) {
    return false;
  }
  if (sqlite3_step(use.get()) != SQLITE_DONE) {
    logLine(std::string("Defaults: cannot store a value: ") + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

// Wrapped as a binary value so that bytes() finds it; a plain vector would become an array of
// numbers.
bool UserDefaults::setBytes(std::string_view key, const Bytes& bytes) { return set(key, Json::binary(bytes)); }

// Also true when the key was absent, since a delete that matches no row still completes.
bool UserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  StatementUse use(statement(Query::remove));
  if (!use || !bindKey(use.get(), 1, key)) return false;
  return sqlite3_step(use.get()) == SQLITE_DONE;
}

std::vector<std::string> UserDefaults::keys() const {
  std::vector<std::string> out;
  std::lock_guard lock(mutex_);
  if (!db_) return out;
  // Declared after the lock, so the statement is finalized while the mutex is still held. SQLite's
  // default order compares bytes, which puts "B" before "a".
  auto statement = prepare(db_, "SELECT key FROM defaults ORDER BY key");
  if (!statement) return out;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    auto* text = sqlite3_column_text(statement.get(), 0);
    if (text) out.emplace_back(reinterpret_cast<const char*>(text));
  }
  return out;
}

// All or nothing: a single binary value at any depth makes the whole result empty. The recursive
// calls serve as checks, their copies are dropped, and the value is returned unchanged, nulls
// included.
std::optional<Json> jsonFromDefaultsValue(const Json& value) {
  if (value.is_binary() || value.is_discarded()) return std::nullopt;
  if (value.is_structured()) {
    for (const auto& element : value) {
      if (!jsonFromDefaultsValue(element)) return std::nullopt;
    }
  }
  return value;
}

}  // namespace platform::foundation
