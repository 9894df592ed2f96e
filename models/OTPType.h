#pragma once

#include <optional>
#include <string_view>

#include "models/AccountRecords.h"

namespace yumbora {

// The verification channel carried by the verification pages.
enum class OTPType { email, phone, both, none };

// What a verification setting asks of the stored user before going on: `verifyType` is "phone", "mail" or
// "both" in any letter case. "phone" and "mail" ask for their channel while it is unverified (its flag 0, or
// no stored user); "both" asks for both while neither is verified, else for the one still unverified. `none`
// when nothing is asked.
OTPType requiredVerification(std::string_view verifyType, const std::optional<UserModel>& user);

}  // namespace yumbora
