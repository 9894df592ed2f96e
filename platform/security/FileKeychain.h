#pragma once

#include <filesystem>
#include <map>

#include "platform/security/KeychainBackend.h"

namespace platform::security {

// Items kept in one encrypted file in a private directory (0700):
//   items       the items, sealed with AES-256-GCM (0600)
//   items.key   a random 32-byte key made on first use (0600)
//   items.lock  locked for each whole operation, across processes too
// GCM both hides the values and detects a damaged or altered file, which then
// reads as no items; it is moved aside to "items.corrupt" on the next write
// rather than overwritten. Writes go to a temporary file that is synced and
// renamed over the old one, so a crash leaves either the old or the new items.
class FileKeychain : public KeychainBackend {
public:
  explicit FileKeychain(std::filesystem::path directory);

  // "keychain" in the app's data folder.
  static std::filesystem::path defaultDirectory();

  const std::filesystem::path& directory() const { return directory_; }
  std::filesystem::path itemsPath() const { return directory_ / "items"; }
  std::filesystem::path keyPath() const { return directory_ / "items.key"; }

  KeychainStatus add(const KeychainItemKey& key, ByteView value) override;
  KeychainStatus save(const KeychainItemKey& key, ByteView value) override;
  KeychainLoadResult load(const KeychainItemKey& key) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

private:
  using Items = std::map<KeychainItemKey, Bytes>;
  enum class ReadOutcome { Read, Missing, Corrupt, Unavailable };

  ReadOutcome readItems(Items& items);
  KeychainStatus writeItems(const Items& items, ReadOutcome previous);

  std::filesystem::path directory_;
};

}  // namespace platform::security
