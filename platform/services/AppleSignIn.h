#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/SignInConsent.h"

namespace platform::services {

enum class AppleIDScope { fullName, email };

struct AppleIDRequest {
  std::vector<AppleIDScope> requestedScopes;
};

class AppleIDProvider {
public:
  AppleIDRequest createRequest() const { return {}; }
};

struct PersonNameComponents {
  std::optional<std::string> givenName;
  std::optional<std::string> familyName;
};

// What a successful Apple authorisation hands back. The name and the e-mail address come only when the
// request asked for them and the diner gave them.
struct AppleIDCredential {
  std::string user;
  std::optional<PersonNameComponents> fullName;
  std::optional<std::string> email;
  std::string identityToken;
};

struct Authorization {
  // Empty for a credential of another kind.
  std::optional<AppleIDCredential> credential;
};

struct AuthorizationError {
  enum class Code { canceled, failed };
  Code code = Code::failed;
  std::string localizedDescription;
};

class AuthorizationController;

class AuthorizationControllerDelegate {
public:
  virtual ~AuthorizationControllerDelegate() = default;
  virtual void didCompleteWithAuthorization(AuthorizationController& controller,
                                            const Authorization& authorization) = 0;
  virtual void didCompleteWithError(AuthorizationController& controller, const AuthorizationError& error) = 0;
};

// Sign in with Apple: shows the consent step over the top-most screen, asks the provider for the diner's
// identity and tells the delegate on the main queue. The delegate is held weakly; the controller keeps
// itself alive until it has told it.
class AuthorizationController : public std::enable_shared_from_this<AuthorizationController> {
public:
  static std::shared_ptr<AuthorizationController> make(std::vector<AppleIDRequest> requests);

  std::weak_ptr<AuthorizationControllerDelegate> delegate;
  void performRequests();

  // The service id the provider knows the app by, where the provider is reached, and how consent is asked.
  static void setServiceID(std::string serviceID);
  static void setProviderRoot(std::string root);
  static void setConsentBackend(std::shared_ptr<SignInConsentBackend> backend);
  static void reset();

private:
  explicit AuthorizationController(std::vector<AppleIDRequest> requests) : requests_(std::move(requests)) {}
  bool asks(AppleIDScope scope) const;
  void tell(const std::optional<Authorization>& authorization, const std::optional<AuthorizationError>& error);

  std::vector<AppleIDRequest> requests_;
};

}  // namespace platform::services
