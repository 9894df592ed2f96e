#pragma once

#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"

namespace yumbora::testing {

// Signs the seed's demo diner in at the service on the device whose push token is `deviceToken`, and leaves in
// `dataFolder` what the sign-in and address screens leave: the session in the keychain, and the flags of a
// diner past onboarding with `selectedAddress` chosen. The app started next on that folder is signed in.
void signInAsTheDemoDiner(const std::filesystem::path& dataFolder, const std::string& serviceUrl,
                          const std::string& deviceToken, const platform::foundation::Json& selectedAddress);

// The demo diner's saved home address, 1 High Street in YB1 2AB, as the address book answers it.
platform::foundation::Json demoDinerHomeAddress();

}  // namespace yumbora::testing
