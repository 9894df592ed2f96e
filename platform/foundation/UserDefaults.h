#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::foundation {

// Keyed values kept on disk in SQLite (WAL; every write survives the program
// being killed once set() returns, a power loss may take back the latest). A value is a Json of one of these kinds:
// text, integer (64-bit), double, boolean, bytes (Json::binary), array or dictionary (a JSON object, text keys), nested
// freely. A dictionary is how a record is kept: its encoded JSON object. Booleans stay booleans. A stored value that
// cannot be read (a damaged row, another program's data) reads as nothing. Safe from any thread.
class UserDefaults {
public:
  using Bytes = std::vector<std::uint8_t>;

  // The app's defaults, in "defaults.sqlite" of the app data folder.
  static UserDefaults& standard();
  // Tests: points standard() at another file (closing the one it had open).
  static void setStandardPath(const std::filesystem::path& file);
  static std::filesystem::path standardPath();

  // Opens (creating when missing) the store in `file`.
  explicit UserDefaults(const std::filesystem::path& file);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // Whatever is stored under `key`, or nothing.
  std::optional<Json> value(std::string_view key) const;
  // Typed reads: nothing when the key is missing or holds another kind.
  std::optional<std::string> string(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  // A double, or an integer widened to one.
  std::optional<double> number(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;
  std::optional<Bytes> bytes(std::string_view key) const;
  // The Bool lookup: a stored boolean as it is, a number true when non-zero,
  // anything else (a missing key included) false.
  bool flag(std::string_view key) const;
  std::optional<Json> array(std::string_view key) const;
  std::optional<Json> dictionary(std::string_view key) const;

  // Stores `value` under `key`, replacing what was there; a null value removes
  // the key. Returns false (leaving the stored value as it was) when the value
  // is not storable or the write failed.
  bool set(std::string_view key, const Json& value);
  bool setBytes(std::string_view key, const Bytes& bytes);
  // An array kept as its elements' encodings, so a caller that changes one element of a long array encodes
  // only that one again. encodeElement gives nothing for a value an array cannot hold; setEncodedArray stores
  // what set() of the array of those elements would.
  static std::optional<Bytes> encodeElement(const Json& value);
  bool setEncodedArray(std::string_view key, const std::vector<const Bytes*>& elements);
  bool remove(std::string_view key);

  std::vector<std::string> keys() const;
  const std::filesystem::path& path() const { return path_; }
  // False when the file could not be opened as a store; reads then give
  // nothing and writes fail, and the file is left untouched.
  bool isOpen() const;

private:
  void open(const std::filesystem::path& file);
  void close();
  // Writes a value already encoded with its mark.
  bool store(std::string_view key, const Bytes& encoded);
  // The statements every read and write runs, prepared once per open file (the caller holds mutex_).
  enum class Query { read, store, remove, count };
  sqlite3_stmt* statement(Query query) const;

  mutable std::mutex mutex_;
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  mutable std::array<sqlite3_stmt*, static_cast<std::size_t>(Query::count)> statements_{};
};

// Converts between a stored value and plain JSON: objects and arrays pass as
// they are; nothing when the value holds bytes at any depth.
std::optional<Json> jsonFromDefaultsValue(const Json& value);

}  // namespace platform::foundation
