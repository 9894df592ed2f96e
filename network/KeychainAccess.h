#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace yumbora {

// Text values kept as keychain items, found by their key (the item's account),
// and the device identifier sent with every request.
class KeychainAccess {
public:
  KeychainAccess() = delete;

  static std::optional<std::string> load(std::string_view key);
  // Stores the value under the key, replacing an existing item.
  static void save(std::string_view key, std::string_view value);
  // Deletes the item; an absent item is no failure.
  static void remove(std::string_view key);

  // The identifier kept under the bundle identifier; made once, as a random
  // upper-case UUID, when no readable item exists.
  static std::optional<std::string> deviceIdentifier();
};

}  // namespace yumbora
