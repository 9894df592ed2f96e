/*
 * Carries one Apple authorization from the consent step to the delegate. performRequests asks the
 * consent backend for a choice, sends that choice to the provider and builds a credential limited
 * to the requested scopes. Each outcome, good or bad, ends in tell. The provider settings are
 * shared by all controllers and copied when a request starts, so a later change does not affect
 * one already running.
 */
#include "platform/services/AppleSignIn.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/ServiceRoot.h"
#include "platform/services/ProviderIdentity.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/ViewController.h"

namespace platform::services {

namespace {

// An empty root means the service root, which is looked up when the provider is about to be asked.
struct AppleSettings {
  std::string serviceID;
  std::string root;
  std::shared_ptr<SignInConsentBackend> consent = std::make_shared<SheetConsentBackend>();
};

AppleSettings& appleSettings() {
  static AppleSettings settings;
  return settings;
}

AuthorizationError appleFailure(AuthorizationError::Code code, std::string description) {
  return AuthorizationError{code, std::move(description)};
}

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. Creation goes through here
// because performRequests needs a controller that a shared_ptr already owns.
std::shared_ptr<AuthorizationController> AuthorizationController::make(std::vector<AppleIDRequest> requests) {
  return std::shared_ptr<AuthorizationController>(new AuthorizationController(std::move(requests)));
}

void AuthorizationController::setServiceID(std::string serviceID) { appleSettings().serviceID = std::move(serviceID); }
void AuthorizationController::setProviderRoot(std::string root) { appleSettings().root = std::move(root); }
void AuthorizationController::setConsentBackend(std::shared_ptr<SignInConsentBackend> backend) {
  appleSettings().consent = std::move(backend);
}
// Assigning a fresh value clears the service id and root and brings back the sheet as consent
// backend.
void AuthorizationController::reset() { appleSettings() = AppleSettings{}; }

// The scopes of all requests count together: one request for the name and another for the e-mail
// address allow both.
bool AuthorizationController::asks(AppleIDScope scope) const {
  return std::any_of(requests_.begin(), requests_.end(), [scope](const AppleIDRequest& request) {
    return std::find(request.requestedScopes.begin(), request.requestedScopes.end(), scope) !=
           request.requestedScopes.end();
  });
}

void AuthorizationController::performRequests() {
  // The callbacks capture this pointer, which keeps the controller alive after the caller has let
  // go of it.
  auto self = shared_from_this();
  auto* presenting = ui::uikit::Application::topViewController();
  if (!presenting || requests_.empty()) {
    // Posted rather than called directly, so the delegate is not told while performRequests is
    // still running.
    foundation::DispatchQueue::main().async([self] {
      self->tell(std::nullopt, appleFailure(AuthorizationError::Code::failed, "The authorization could not be shown."));
    });
    return;
  }
  // The copy also shares ownership of the consent backend, so replacing or resetting it leaves the
  // one in use alive.
  auto settings = appleSettings();
  settings.consent->ask(
      SocialProvider::apple, *presenting, knownIdentities(SocialProvider::apple),
      [self, settings](std::optional<ConsentChoice> choice) {
        if (!choice)
          return self->tell(std::nullopt,
                            appleFailure(AuthorizationError::Code::canceled, "The sign-in with Apple was cancelled."));
        auto root = settings.root.empty() ? net::serviceRoot() : settings.root;
        requestProviderIdentity(
            root, SocialProvider::apple, settings.serviceID, *choice,
            [self, choice](std::optional<ProviderIdentity> identity, std::optional<ServiceError> error) {
              if (!identity)
                return self->tell(std::nullopt,
                                  appleFailure(AuthorizationError::Code::failed,
                                               error ? error->localizedDescription : "The sign-in with Apple failed."));
              // The choice is remembered only after the provider has returned an identity, so a
              // refused one is not kept.
              rememberIdentity(SocialProvider::apple, *choice);
              AppleIDCredential credential{identity->userID, std::nullopt, std::nullopt, identity->idToken};
              // The provider gives the name as one string. It goes whole into the given name and
              // the family name stays empty.
              if (self->asks(AppleIDScope::fullName) && !identity->name.empty())
                credential.fullName = PersonNameComponents{identity->name, std::nullopt};
              if (self->asks(AppleIDScope::email) && !identity->email.empty()) credential.email = identity->email;
              self->tell(Authorization{credential}, std::nullopt);
            });
      });
}

void AuthorizationController::tell(const std::optional<Authorization>& authorization,
                                   const std::optional<AuthorizationError>& error) {
  // If the delegate is already gone, the result is dropped silently.
  auto told = delegate.lock();
  if (!told) return;
  if (authorization)
    told->didCompleteWithAuthorization(*this, *authorization);
  else
    told->didCompleteWithError(*this, error.value_or(AuthorizationError{}));
}

}  // namespace platform::services
