#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ServiceError.h"
#include "platform/services/SignInConsent.h"

namespace platform::services {

// What a provider says of the diner who agreed to sign in: a stable user id, the profile and an identity
// token the restaurant service can check with the provider.
struct ProviderIdentity {
  std::string userID;
  std::string email;
  std::string name;
  std::string idToken;
};

// Asks the provider (the stand-in service's provider endpoints at `root`) for the identity of a consent.
// Completes once, on the main queue, with the identity or why there is none.
void requestProviderIdentity(const std::string& root, SocialProvider provider, const std::string& clientID,
                             const ConsentChoice& choice,
                             std::function<void(std::optional<ProviderIdentity>, std::optional<ServiceError>)> done);

// The identities used with a provider on this device, most recent first, kept in the keychain.
std::vector<ConsentChoice> knownIdentities(SocialProvider provider);
void rememberIdentity(SocialProvider provider, const ConsentChoice& choice);
void forgetIdentities(SocialProvider provider);
// The identity signed in last and not signed out since, kept in the keychain.
std::optional<ConsentChoice> previousSignIn(SocialProvider provider);
void setPreviousSignIn(SocialProvider provider, const std::optional<ConsentChoice>& choice);

}  // namespace platform::services
