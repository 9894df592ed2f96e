/*
 * Lowercases the setting, then matches it against the user's two verification flags to find what
 * is still to be asked; it changes nothing.
 */
#include "models/OTPType.h"

#include "platform/foundation/Text.h"

namespace yumbora {

OTPType requiredVerification(std::string_view verifyType, const std::optional<UserModel>& user) {
  const auto type = platform::foundation::text::lowercased(verifyType);
  // Testing for a missing user first keeps the empty optional from being read.
  const bool phoneUnverified = !user || user->phoneVerify == 0;
  const bool emailUnverified = !user || user->emailVerify == 0;
  if (type == "phone") return phoneUnverified ? OTPType::phone : OTPType::none;
  if (type == "mail") return emailUnverified ? OTPType::email : OTPType::none;
  // An unknown or empty setting asks for nothing.
  if (type != "both") return OTPType::none;
  if (phoneUnverified && emailUnverified) return OTPType::both;
  if (emailUnverified) return OTPType::email;
  if (phoneUnverified) return OTPType::phone;
  return OTPType::none;
}

}  // namespace yumbora
