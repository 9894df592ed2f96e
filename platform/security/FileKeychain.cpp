/*
 * Keeps a map of items in one sealed file and rereads it for each operation. An operation takes a
 * StoreLock, has readItems decrypt and parse the whole file into a map, looks up or changes the
 * map, and after a change has writeItems seal and replace the whole file. The lock has to be taken
 * before the read and held until the write is done, or two writers could start from the same old
 * map. The ReadOutcome travels from readItems to writeItems, which uses it to set an unreadable
 * file aside first.
 */
#include "platform/security/FileKeychain.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/foundation/Files.h"
#include "platform/security/RandomBytes.h"
#include "platform/security/SealedBox.h"

namespace platform::security {
namespace {

// Stands unencrypted at the start of the items file and is also bound to the sealed bytes as
// associated data. Changing it makes existing files read as corrupt.
constexpr std::string_view kMagic = "YKC1";

enum class FileRead { Read, Missing, Failed };

// Only ENOENT counts as Missing. Any other error is Failed, so a store that exists but cannot be
// read now is not taken for an empty one and overwritten. After Failed, contents may hold a part
// of the file.
FileRead readWholeFile(const std::filesystem::path& path, Bytes& contents) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  contents.clear();
  std::uint8_t buffer[4096];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ::close(fd);
      return FileRead::Failed;
    }
    if (count == 0) break;
    contents.insert(contents.end(), buffer, buffer + count);
  }
  ::close(fd);
  return FileRead::Read;
}

// write may take fewer bytes than it is given, so the view shrinks by what was taken until nothing
// is left. An empty view succeeds at once.
bool writeAll(int fd, ByteView bytes) {
  while (!bytes.empty()) {
    ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return true;
}

// A rename is an entry in the directory, which needs its own sync to last through a power loss.
// Failure is ignored because the new contents are already in place under their name.
void syncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes a 0600 file next to the target, syncs it and renames it over the
// target, so readers see the old contents or the new, never a part.
bool writeFileAtomically(const std::filesystem::path& path, ByteView contents) {
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  // mkstemp replaces the six X characters in this string, which then names the file to rename or
  // unlink.
  std::string temporary = path.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // The data is synced before the rename; the other way round, a crash could leave the final name
  // on a file whose bytes never reached the disk.
  bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is closed even when writing failed.
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncDirectory(path.parent_path());
  return true;
}

// The chmod also narrows a folder that already existed, whose mode create_directories leaves
// alone.
bool ensurePrivateDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return false;
  return ::chmod(directory.c_str(), S_IRWXU) == 0;
}

// An exclusive lock on one store, held for one whole operation, so instances
// and processes sharing the folder never lose each other's writes.
class StoreLock {
public:
  enum class State { Held, StoreMissing, Failed };

  // A reader does not create the folder: no folder means no items.
  StoreLock(const std::filesystem::path& directory, bool createFolder) {
    if (createFolder && !ensurePrivateDirectory(directory)) return;
    // The lock has a file of its own because each write replaces the items file by rename; a lock
    // on that file would stay with the old one while others locked the new.
    fd_ = ::open((directory / "items.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
      // With O_CREAT, ENOENT means that the folder itself is missing, not the lock file.
      if (errno == ENOENT) state_ = State::StoreMissing;
      return;
    }
    int locked;
    do {
      // Waits until the present holder lets go. flock belongs to the opened file, so two
      // StoreLocks in one process exclude each other as well.
      locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) state_ = State::Held;
  }
  ~StoreLock() {
    // Closing the descriptor releases the lock; the lock file itself stays.
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  State state() const { return state_; }

private:
  int fd_ = -1;
  // Starts as Failed, so an early return from the constructor never looks like a held lock.
  State state_ = State::Failed;
};

// Writes the highest byte first: 258 becomes 0, 0, 1, 2. A size beyond 32 bits would be cut here,
// but SealedBox::seal refuses a plain text that large, so it never reaches the file.
void appendNumber(Bytes& out, std::size_t number) {
  auto value = static_cast<std::uint32_t>(number);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendField(Bytes& out, ByteView field) {
  appendNumber(out, field.size());
  out.insert(out.end(), field.begin(), field.end());
}

// Items as a count followed by (service, account, value) fields, each a
// big-endian 32-bit length and its bytes.
Bytes serialize(const std::map<KeychainItemKey, Bytes>& items) {
  Bytes out;
  // One item with service "a", account "b" and a two-byte value takes 4 + 5 + 5 + 6 = 20 bytes; an
  // empty map takes the four bytes of its count.
  appendNumber(out, items.size());
  for (const auto& [key, value] : items) {
    appendField(out, bytesOf(key.service));
    appendField(out, bytesOf(key.account));
    appendField(out, value);
  }
  return out;
}

// Takes numbers and fields off the front of a view. Fields are views into the same bytes, so those
// must outlive them.
class Reader {
public:
  explicit Reader(ByteView bytes) : bytes_(bytes) {}

  std::optional<std::uint32_t> number() {
    if (bytes_.size() < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | bytes_[i];
    bytes_ = bytes_.subspan(4);
    return value;
  }

  std::optional<ByteView> field() {
    std::optional<std::uint32_t> length = number();
    // The length is compared with what is left after the number, since first and subspan do not
    // check their bounds.
    if (!length || *length > bytes_.size()) return std::nullopt;
    ByteView value = bytes_.first(*length);
    bytes_ = bytes_.subspan(*length);
    return value;
  }

  bool atEnd() const { return bytes_.empty(); }

private:
  ByteView bytes_;
};

std::optional<std::map<KeychainItemKey, Bytes>> deserialize(ByteView bytes) {
  Reader reader(bytes);
  std::optional<std::uint32_t> count = reader.number();
  if (!count) return std::nullopt;
  std::map<KeychainItemKey, Bytes> items;
  // A count larger than the items present ends at the first missing field, and no memory is
  // reserved from it beforehand.
  for (std::uint32_t i = 0; i < *count; ++i) {
    std::optional<ByteView> service = reader.field();
    // Fields are read in the order serialize wrote them, and a missing one stops the reads after
    // it.
    std::optional<ByteView> account = service ? reader.field() : std::nullopt;
    std::optional<ByteView> value = account ? reader.field() : std::nullopt;
    if (!value) return std::nullopt;
    items.emplace(KeychainItemKey{toText(*service), toText(*account)}, Bytes(value->begin(), value->end()));
  }
  // Left-over bytes mean that the count and the contents disagree, so the whole text is refused.
  if (!reader.atEnd()) return std::nullopt;
  return items;
}

}  // namespace

FileKeychain::FileKeychain(std::filesystem::path directory) : directory_(std::move(directory)) {}

std::filesystem::path FileKeychain::defaultDirectory() {
  return platform::foundation::Files::appDataDirectory() / "keychain";
}

// Fills items only when the outcome is Read; otherwise the map is empty. Callers go on with an
// empty map after Missing or Corrupt but must stop at Unavailable, or a passing read error would
// end in the stored items being replaced.
FileKeychain::ReadOutcome FileKeychain::readItems(Items& items) {
  items.clear();
  Bytes file;
  switch (readWholeFile(itemsPath(), file)) {
    case FileRead::Missing:
      return ReadOutcome::Missing;
    case FileRead::Failed:
      return ReadOutcome::Unavailable;
    case FileRead::Read:
      break;
  }
  Bytes key;
  FileRead keyRead = readWholeFile(keyPath(), key);
  if (keyRead == FileRead::Failed) return ReadOutcome::Unavailable;
  // An items file without a usable key can no longer be decrypted, so it counts as corrupt, not
  // missing.
  if (keyRead == FileRead::Missing || key.size() != SealedBox::kKeySize) return ReadOutcome::Corrupt;

  ByteView magic = bytesOf(kMagic);
  if (file.size() < magic.size() || !std::equal(magic.begin(), magic.end(), file.begin())) return ReadOutcome::Corrupt;
  std::optional<Bytes> plain = SealedBox::open(key, ByteView(file).subspan(magic.size()), magic);
  if (!plain) return ReadOutcome::Corrupt;
  std::optional<Items> stored = deserialize(*plain);
  if (!stored) return ReadOutcome::Corrupt;
  items = std::move(*stored);
  return ReadOutcome::Read;
}

// Needs the caller's lock and the outcome of the readItems call made under it. The key is in place
// before the items are sealed with it, so a failure in between leaves no items file whose key was
// never stored.
KeychainStatus FileKeychain::writeItems(const Items& items, ReadOutcome previous) {
  Bytes key;
  FileRead keyRead = readWholeFile(keyPath(), key);
  if (keyRead == FileRead::Failed) return KeychainStatus::IoError;
  if (keyRead == FileRead::Missing || key.size() != SealedBox::kKeySize) {
    // A new key makes any existing items file unreadable, so it was read as
    // corrupt and is kept aside below.
    std::optional<Bytes> made = randomBytes(SealedBox::kKeySize);
    if (!made || !writeFileAtomically(keyPath(), *made)) return KeychainStatus::IoError;
    key = std::move(*made);
  }

  if (previous == ReadOutcome::Corrupt) {
    std::filesystem::path aside = itemsPath();
    aside += ".corrupt";
    // The rename replaces an earlier file of that name, so only the latest corrupt one is kept.
    if (::rename(itemsPath().c_str(), aside.c_str()) != 0 && errno != ENOENT) return KeychainStatus::IoError;
  }

  ByteView magic = bytesOf(kMagic);
  std::optional<Bytes> box = SealedBox::seal(key, serialize(items), magic);
  if (!box) return KeychainStatus::IoError;
  Bytes file(magic.begin(), magic.end());
  file.insert(file.end(), box->begin(), box->end());
  return writeFileAtomically(itemsPath(), file) ? KeychainStatus::Success : KeychainStatus::IoError;
}

KeychainStatus FileKeychain::add(const KeychainItemKey& key, ByteView value) {
  StoreLock lock(directory_, true);
  if (lock.state() != StoreLock::State::Held) return KeychainStatus::NotAvailable;
  Items items;
  ReadOutcome outcome = readItems(items);
  if (outcome == ReadOutcome::Unavailable) return KeychainStatus::NotAvailable;
  // try_emplace leaves an existing value alone, and the duplicate returns before anything is
  // written.
  if (!items.try_emplace(key, value.begin(), value.end()).second) return KeychainStatus::DuplicateItem;
  return writeItems(items, outcome);
}

KeychainStatus FileKeychain::save(const KeychainItemKey& key, ByteView value) {
  StoreLock lock(directory_, true);
  if (lock.state() != StoreLock::State::Held) return KeychainStatus::NotAvailable;
  Items items;
  ReadOutcome outcome = readItems(items);
  if (outcome == ReadOutcome::Unavailable) return KeychainStatus::NotAvailable;
  items[key] = Bytes(value.begin(), value.end());
  return writeItems(items, outcome);
}

// A missing folder, a missing file and a corrupt one all end as ItemNotFound, the default status
// of the result.
KeychainLoadResult FileKeychain::load(const KeychainItemKey& key) {
  StoreLock lock(directory_, false);
  if (lock.state() == StoreLock::State::StoreMissing) return {};
  if (lock.state() != StoreLock::State::Held) return {KeychainStatus::NotAvailable, {}};
  Items items;
  if (readItems(items) == ReadOutcome::Unavailable) return {KeychainStatus::NotAvailable, {}};
  auto found = items.find(key);
  if (found == items.end()) return {};
  return {KeychainStatus::Success, std::move(found->second)};
}

KeychainStatus FileKeychain::remove(const KeychainItemKey& key) {
  StoreLock lock(directory_, false);
  if (lock.state() == StoreLock::State::StoreMissing) return KeychainStatus::ItemNotFound;
  if (lock.state() != StoreLock::State::Held) return KeychainStatus::NotAvailable;
  Items items;
  ReadOutcome outcome = readItems(items);
  if (outcome == ReadOutcome::Unavailable) return KeychainStatus::NotAvailable;
  if (items.erase(key) == 0) return KeychainStatus::ItemNotFound;
  // An erased item proves that the outcome was Read, as the other outcomes leave the map empty.
  // Removing the last item still writes a file, with a count of zero.
  return writeItems(items, outcome);
}

}  // namespace platform::security
