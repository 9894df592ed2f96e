/*
 * Keeps UTF-8 text in the platform keychain and builds the device identifier on top of it.
 * Failures go to the log; of the three basic calls only load tells its caller, by giving nothing.
 */
#include "network/KeychainAccess.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Uuid.h"
#include "platform/security/Keychain.h"

namespace yumbora {

using platform::foundation::logLine;
using platform::security::Keychain;
using platform::security::KeychainItemKey;
using platform::security::KeychainStatus;
using platform::security::statusCode;

namespace {
// The first part stays empty for every item, so the key alone tells items apart. Load, save and
// remove must share this form to reach the same item.
KeychainItemKey itemKey(std::string_view key) { return {"", std::string(key)}; }
}  // namespace

std::optional<std::string> KeychainAccess::load(std::string_view key) {
  auto result = Keychain::shared().load(itemKey(key));
  if (!result.found()) {
    logLine("Keychain: unable to load data - " + std::to_string(statusCode(result.status)));
    return std::nullopt;
  }
  std::string text = platform::security::toText(result.value);
  if (!platform::foundation::text::isValidUTF8(text)) {
    logLine("Keychain: error parsing keychain result - 0");
    return std::nullopt;
  }
  return text;
}

void KeychainAccess::save(std::string_view key, std::string_view value) {
  // Checked before storing because load refuses bytes that are not UTF-8, so such a value could
  // not be read back.
  if (!platform::foundation::text::isValidUTF8(value)) {
    logLine("Keychain: Unable to store data, invalid input - key: " + std::string(key));
    return;
  }
  auto status = Keychain::shared().save(itemKey(key), platform::security::bytesOf(value));
  if (status != KeychainStatus::Success) {
    logLine("Keychain: value not added - Error: " + std::to_string(statusCode(status)));
  } else {
    platform::foundation::logDetail("Keychain: value added successfully");
  }
}

void KeychainAccess::remove(std::string_view key) {
  auto status = Keychain::shared().remove(itemKey(key));
  if (status != KeychainStatus::Success && status != KeychainStatus::ItemNotFound) {
    logLine("Keychain: value not removed - Error: " + std::to_string(statusCode(status)));
  }
}

std::optional<std::string> KeychainAccess::deviceIdentifier() {
  const std::string key = platform::foundation::Bundle::main().identifier();
  // A missing item, a failed load and an item that is not UTF-8 look alike here: each leads to a
  // new identifier saved under the same key. The result therefore holds a value on both paths.
  if (auto stored = load(key)) return stored;
  std::string identifier = platform::foundation::Uuid::random().text();
  save(key, identifier);
  return identifier;
}

}  // namespace yumbora
