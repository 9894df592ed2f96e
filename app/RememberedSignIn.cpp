/*
 * Stores, reads and clears the remembered sign-in across two stores, the keyed defaults and the
 * keychain. The flag governs reading: without it load returns nothing, whatever else is stored.
 */
#include "app/RememberedSignIn.h"

#include "network/KeychainAccess.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

std::optional<RememberedSignIn> RememberedSignIn::load() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  if (!defaults.flag(StoredKey::remember)) return std::nullopt;
  auto email = defaults.string(StoredKey::userName);
  // An empty address counts as none, whereas a missing password still gives a result, so callers
  // must expect an empty one.
  if (!email || email->empty()) return std::nullopt;
  return RememberedSignIn{*email, KeychainAccess::load(StoredKey::password).value_or("")};
}

void RememberedSignIn::remember(const std::string& email, const std::string& password) {
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.set(StoredKey::userName, email);
  defaults.set(StoredKey::remember, true);
  KeychainAccess::save(StoredKey::password, password);
}

void RememberedSignIn::forget() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.remove(StoredKey::userName);
  defaults.set(StoredKey::remember, false);
  KeychainAccess::remove(StoredKey::password);
}

}  // namespace yumbora
