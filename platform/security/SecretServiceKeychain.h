#pragma once

#include <chrono>

#include "platform/security/KeychainBackend.h"

namespace platform::security {

// Items kept by the desktop's Secret Service (GNOME Keyring, KWallet) through
// libsecret, in the default collection, under the schema "com.yumbora.Keychain"
// with the attributes "service" and "account".
class SecretServiceKeychain : public KeychainBackend {
public:
  // True when a session bus answers within the time-out and a Secret Service
  // owns its name on it. Never starts a service and never waits longer.
  static bool isAvailable(std::chrono::milliseconds timeout = std::chrono::milliseconds(500));

  KeychainStatus add(const KeychainItemKey& key, ByteView value) override;
  KeychainStatus save(const KeychainItemKey& key, ByteView value) override;
  KeychainLoadResult load(const KeychainItemKey& key) override;
  KeychainStatus remove(const KeychainItemKey& key) override;
};

}  // namespace platform::security
