/*
 * Implements the keychain calls on a map, each under the object's mutex from start to end.
 */
#include "platform/security/MemoryKeychain.h"

namespace platform::security {

KeychainStatus MemoryKeychain::add(const KeychainItemKey& key, ByteView value) {
  std::lock_guard lock(mutex_);
  // try_emplace changes nothing when the key exists, and its second member tells which case it
  // was.
  bool added = items_.try_emplace(key, value.begin(), value.end()).second;
  return added ? KeychainStatus::Success : KeychainStatus::DuplicateItem;
}

KeychainStatus MemoryKeychain::save(const KeychainItemKey& key, ByteView value) {
  std::lock_guard lock(mutex_);
  items_[key] = Bytes(value.begin(), value.end());
  return KeychainStatus::Success;
}

KeychainLoadResult MemoryKeychain::load(const KeychainItemKey& key) {
  std::lock_guard lock(mutex_);
  auto found = items_.find(key);
  if (found == items_.end()) return {};
  // The value is copied while the lock is held, so later changes do not reach the caller's result.
  return {KeychainStatus::Success, found->second};
}

KeychainStatus MemoryKeychain::remove(const KeychainItemKey& key) {
  std::lock_guard lock(mutex_);
  return items_.erase(key) > 0 ? KeychainStatus::Success : KeychainStatus::ItemNotFound;
}

}  // namespace platform::security
