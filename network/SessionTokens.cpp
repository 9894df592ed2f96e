#include "network/SessionTokens.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/security/Keychain.h"

namespace yumbora {

namespace {
constexpr std::string_view kTokenAccount = "x_token";
constexpr std::string_view kRefreshTokenAccount = "x_refresh_token";

// A token that was never stored is the usual case before sign-in, so a missing
// item is read quietly rather than through KeychainAccess::load's log line.
std::optional<std::string> read(std::string_view account) {
  auto result = platform::security::Keychain::shared().load({"", std::string(account)});
  if (!result.found()) return std::nullopt;
  std::string text = platform::security::toText(result.value);
  if (!platform::foundation::text::isValidUTF8(text)) return std::nullopt;
  return text;
}

// Rotation happens on every answer; only failures are logged, by key and status.
void write(std::string_view account, const std::optional<std::string>& value) {
  using platform::security::KeychainStatus;
  auto& keychain = platform::security::Keychain::shared();
  const platform::security::KeychainItemKey key{"", std::string(account)};
  auto status = value ? keychain.save(key, platform::security::bytesOf(*value)) : keychain.remove(key);
  if (status != KeychainStatus::Success && !(status == KeychainStatus::ItemNotFound && !value)) {
    platform::foundation::logLine("Keychain: " + std::string(account) +
                                  " not stored - Error: " + std::to_string(platform::security::statusCode(status)));
  }
}
}  // namespace

std::optional<std::string> SessionTokens::token() { return read(kTokenAccount); }
void SessionTokens::setToken(const std::optional<std::string>& value) { write(kTokenAccount, value); }
std::optional<std::string> SessionTokens::refreshToken() { return read(kRefreshTokenAccount); }
void SessionTokens::setRefreshToken(const std::optional<std::string>& value) { write(kRefreshTokenAccount, value); }

}  // namespace yumbora
