/*
 * Declares a keychain backend whose items live in the object itself and are gone when it is
 * destroyed.
 */
#pragma once

#include <map>
#include <mutex>

#include "platform/security/KeychainBackend.h"

namespace platform::security {

// Items kept in memory only; for tests.
class MemoryKeychain : public KeychainBackend {
public:
  KeychainStatus add(const KeychainItemKey& key, ByteView value) override;
  KeychainStatus save(const KeychainItemKey& key, ByteView value) override;
  KeychainLoadResult load(const KeychainItemKey& key) override;
  KeychainStatus remove(const KeychainItemKey& key) override;

private:
  // Guards items_; each call holds it throughout.
  std::mutex mutex_;
  std::map<KeychainItemKey, Bytes> items_;
};

}  // namespace platform::security
