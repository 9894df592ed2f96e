#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ProviderIdentity.h"
#include "platform/services/ServiceError.h"
#include "platform/services/SignInConsent.h"

namespace platform::ui::uikit {
class ViewController;
}

namespace platform::services {

struct GoogleSignInConfiguration {
  std::string clientID;
};

struct GoogleProfile {
  std::string name;
  std::string email;
};

struct GoogleUser {
  std::string userID;
  std::optional<GoogleProfile> profile;
  std::string idToken;
};

// The Google sign-in client. A sign-in shows the consent step over the presenting screen, asks the provider
// for the diner's identity and comes back through the app's return URL (`handle`, offered by the URL
// callback router), which ends it. The last signed-in identity is kept, so a later start can restore it
// without asking again. Use on the main queue; completions run there, exactly once each.
class GoogleSignIn {
public:
  using Completion = std::function<void(std::optional<GoogleUser>, std::optional<ServiceError>)>;

  static GoogleSignIn& sharedInstance();

  // Also registers `handle` as the URL callback router's sign-in handler.
  void setConfiguration(GoogleSignInConfiguration configuration);
  const std::optional<GoogleSignInConfiguration>& configuration() const { return configuration_; }

  bool hasPreviousSignIn() const;
  void restorePreviousSignIn(Completion completion);
  void signIn(ui::uikit::ViewController& presenting, Completion completion);
  // Forgets the previous sign-in.
  void signOut();
  // Takes the return URL of the sign-in under way; false for any other URL.
  bool handle(const std::string& url);

  // The return URL's scheme: the client id's parts in reverse order.
  std::string returnScheme() const;

  // Where the provider is reached (the stand-in service's root) and how consent is asked.
  void setProviderRoot(std::string root) { providerRoot_ = std::move(root); }
  void setConsentBackend(std::shared_ptr<SignInConsentBackend> backend) { consent_ = std::move(backend); }
  // Back to no configuration, no sign-in under way, the sheet for consent.
  void reset();

private:
  void finish(std::optional<GoogleUser> user, std::optional<ServiceError> error);
  void identify(const ConsentChoice& choice, bool remember);

  std::optional<GoogleSignInConfiguration> configuration_;
  std::string providerRoot_;
  std::shared_ptr<SignInConsentBackend> consent_ = std::make_shared<SheetConsentBackend>();
  Completion pending_;
  std::optional<GoogleUser> returned_;
  std::optional<ServiceError> failed_;
  int attempt_ = 0;
};

}  // namespace platform::services
