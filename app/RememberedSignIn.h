#pragma once

#include <optional>
#include <string>

namespace yumbora {

// The e-mail address and password a diner asked the app to remember: the address under "UserName" with the
// flag "Remember" in the keyed defaults, the password in the keychain.
struct RememberedSignIn {
  std::string email;
  std::string password;

  // What is remembered, when "Remember" is set and an address is stored; the password is empty when the
  // keychain holds none.
  static std::optional<RememberedSignIn> load();
  static void remember(const std::string& email, const std::string& password);
  // Clears the flag, the address and the password.
  static void forget();
};

}  // namespace yumbora
