#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"

namespace yumbora::testing {

// Signs the seed's demo diner in at the service on the device whose push token is `deviceToken`, and leaves in
// `dataFolder` what the sign-in and address screens leave: the session in the keychain, and the flags of a
// diner past onboarding with `selectedAddress` chosen. The app started next on that folder is signed in.
void signInAsTheDemoDiner(const std::filesystem::path& dataFolder, const std::string& serviceUrl,
                          const std::string& deviceToken, const platform::foundation::Json& selectedAddress);

// Keeps a session's tokens in the keychain of the program's data folder `dataFolder`, where the program finds them.
void keepSessionTokens(const std::filesystem::path& dataFolder, const std::string& token,
                       const std::string& refreshToken);
// The session token kept in the keychain of `dataFolder`; empty when there is none.
std::string keptSessionToken(const std::filesystem::path& dataFolder);

// The demo diner's saved home address, 1 High Street in YB1 2AB, as the address book answers it.
platform::foundation::Json demoDinerHomeAddress();
// The same address with its pin at another place, as older runs of the address screens left it.
platform::foundation::Json demoDinerHomeAddress(const std::string& latitude, const std::string& longitude);

// The diner's record the sign-in screen keeps beside the session (screens that fill in the diner's details read
// it): the demo diner's, unless another of the seed's diners is named.
struct StoredDiner {
  std::int64_t id = 1;
  std::string username = "diner@yumbora.test";
  std::string firstName = "Demo";
  std::string lastName = "Diner";
  std::string phone = "07700900123";
};
void storeDinerRecord(const std::filesystem::path& dataFolder, const StoredDiner& diner = {});

// Three garlic breads (above the delivery minimum) from the first restaurant, Trattoria Lumo, as the menu leaves
// them on the device.
void storeGarlicBreadBasket(const std::filesystem::path& dataFolder);

}  // namespace yumbora::testing
