#pragma once

#include <optional>
#include <string>

namespace yumbora {

// The session token and the refresh token the service rotates, kept as
// keychain items "x_token" and "x_refresh_token".
class SessionTokens {
public:
  SessionTokens() = delete;

  static std::optional<std::string> token();
  // Nothing deletes the item; text replaces it.
  static void setToken(const std::optional<std::string>& value);
  static std::optional<std::string> refreshToken();
  static void setRefreshToken(const std::optional<std::string>& value);
};

}  // namespace yumbora
