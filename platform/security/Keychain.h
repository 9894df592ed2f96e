#pragma once

#include <memory>

#include "platform/security/KeychainBackend.h"

namespace platform::security {

// The app's keychain: the Secret Service where one answers, else the file
// store in the app's data folder. Chosen on first use.
class Keychain {
public:
  static KeychainBackend& shared();

  // Puts another backend in place of the shared one (tests use a
  // MemoryKeychain) and returns the previous one. References taken from
  // shared() before the swap refer to the returned backend.
  static std::unique_ptr<KeychainBackend> replaceShared(std::unique_ptr<KeychainBackend> backend);

  static std::unique_ptr<KeychainBackend> makeDefaultBackend();
};

}  // namespace platform::security
