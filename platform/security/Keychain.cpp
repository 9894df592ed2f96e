/*
 * Chooses the process-wide backend on first use and keeps it in a function-local static, which one
 * mutex guards.
 */
#include "platform/security/Keychain.h"

#include <mutex>

#include "platform/security/FileKeychain.h"
#ifdef YUMBORA_HAVE_LIBSECRET
#include "platform/security/SecretServiceKeychain.h"
#endif

namespace platform::security {
namespace {

std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<KeychainBackend>& sharedBackend() {
  static std::unique_ptr<KeychainBackend> backend;
  return backend;
}

}  // namespace

std::unique_ptr<KeychainBackend> Keychain::makeDefaultBackend() {
#ifdef YUMBORA_HAVE_LIBSECRET
  if (SecretServiceKeychain::isAvailable()) return std::make_unique<SecretServiceKeychain>();
#endif
  return std::make_unique<FileKeychain>(FileKeychain::defaultDirectory());
}

KeychainBackend& Keychain::shared() {
  // The lock covers choosing the backend, not the calls made later through the returned reference.
  std::lock_guard lock(sharedMutex());
  std::unique_ptr<KeychainBackend>& backend = sharedBackend();
  if (!backend) backend = makeDefaultBackend();
  return *backend;
}

std::unique_ptr<KeychainBackend> Keychain::replaceShared(std::unique_ptr<KeychainBackend> backend) {
  std::lock_guard lock(sharedMutex());
  // After the swap the parameter holds the previous backend, or null if none was chosen yet.
  // Passing null makes the next shared() choose the default again.
  std::swap(sharedBackend(), backend);
  return backend;
}

}  // namespace platform::security
