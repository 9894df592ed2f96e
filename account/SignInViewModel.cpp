/*
 * Runs the password, Google and Apple sign-ins against the service. The two providers first obtain
 * an identity on the device and then share socialLogin(), while a password goes through login();
 * the service's answers are handled on the main queue. An accepted user is published, stored and
 * reported in that order, because the screen's callback reads the stored user. A refusal publishes
 * an alert text and `showError`. Callbacks hold a shared pointer to this object, so it must be
 * owned by a shared_ptr.
 */
#include "account/SignInViewModel.h"

#include "account/AccountForms.h"
#include "config/BuildConfig.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/GoogleSignIn.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/Window.h"

namespace yumbora {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
namespace services = platform::services;

namespace {

// The signed-in diner as the service returned them: a record without a real id is no sign-in.
bool isSignedInUser(const std::optional<UserModel>& record) { return record && record->id != 0; }

// The id goes under a key of its own as well; both are written together so that they name the same
// user.
void storeSignedInUser(const UserModel& user) {
  StoredValues::setUserData(user);
  platform::foundation::UserDefaults::standard().set(StoredKey::customerId, user.id);
}

// Gives null when there is no window or the first one is null, so the caller must test the result.
platform::ui::uikit::ViewController* presentingController() {
  const auto& windows = platform::ui::uikit::Application::shared().windows();
  if (windows.empty() || !windows.front()) return nullptr;
  return windows.front()->rootViewController();
}

}  // namespace

// Returns a reference to the one stored source, so assigning to it changes the client ID for later
// Google sign-ins; until then it reads the build configuration.
std::function<std::string()>& SignInViewModel::googleClientID() {
  static std::function<std::string()> source = [] { return std::string(config::googleClientId()); };
  return source;
}

void SignInViewModel::login(const std::string& username, const std::string& password,
                            std::function<void(std::string)> completion) {
  // A device without a stored push token sends an empty `device_id`.
  Json parameters{{"username", username},
                  {"password", password},
                  {"device_name", "iOS"},
                  {"device_id", storedPushToken().value_or("")}};
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(std::move(parameters)), std::nullopt, {}, AppConstants::loginURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async(
            [self, message, record, completion] { self->onLoginResponse(message, record, completion); });
      });
}

// A success ends with an empty string, after the user is stored. On a refusal the completion runs
// first and the fields are set after it, so the text set here is the one that stays.
void SignInViewModel::onLoginResponse(const std::string& message, const std::optional<UserModel>& record,
                                      const std::function<void(std::string)>& completion) {
  inProgress = false;
  if (isSignedInUser(record)) {
    logindData = record;
    storeSignedInUser(*record);
    completion("");
    return;
  }
  const std::string shown = message.empty() ? kSignInFailedMessage : message;
  completion(shown);
  showError = true;
  isNavigation = false;
  errorMess = shown;
}

void SignInViewModel::signInWithGoogle(std::function<void(bool)> completion) {
  // The source may itself be empty, so it is tested before the call; an empty source and an empty
  // ID end in the same alert.
  const std::string clientID = googleClientID() ? googleClientID()() : std::string();
  if (clientID.empty()) {
    errorMess = std::string("No client ID found in Firebase configuration");
    showError = true;
    return;
  }
  auto& google = services::GoogleSignIn::sharedInstance();
  google.setConfiguration({clientID});
  auto* presenting = presentingController();
  if (!presenting) return;
  auto self = shared_from_this();
  auto signedIn = [self, completion](std::optional<services::GoogleUser> user,
                                     std::optional<services::ServiceError> error) {
    // An error from the Google client is only logged: no alert is raised and `completion` is not
    // called.
    if (error) {
      platform::foundation::logLine(error->localizedDescription);
      return;
    }
    if (!user) return;
    const auto profile = user->profile.value_or(services::GoogleProfile{});
    self->socialLogin(profile.name, profile.email, user->userID, "gmail", user->idToken, completion);
  };
  // An earlier Google sign-in is restored instead of starting a new one; both ways end in the same
  // callback.
  if (google.hasPreviousSignIn())
    google.restorePreviousSignIn(signedIn);
  else
    google.signIn(*presenting, signedIn);
}

// The answer comes later through the delegate methods, so the handler is kept in a member until
// then. The delegate has to be set before the requests are performed, or the answer would have no
// receiver.
void SignInViewModel::startSignInWithApple(std::function<void()> handler) {
  appleSignInHandler = std::move(handler);
  services::AuthorizationController::setServiceID(std::string(config::appleServiceId()));
  auto request = services::AppleIDProvider().createRequest();
  request.requestedScopes = {services::AppleIDScope::fullName, services::AppleIDScope::email};
  auto controller = services::AuthorizationController::make({request});
  controller->delegate = std::shared_ptr<services::AuthorizationControllerDelegate>(shared_from_this());
  controller->performRequests();
}

void SignInViewModel::didCompleteWithAuthorization(services::AuthorizationController&,
                                                   const services::Authorization& authorization) {
  if (!authorization.credential) return;
  const auto& credential = *authorization.credential;
  // Apple normally sends the name and e-mail only the first time a user authorizes the app, so
  // later sign-ins can arrive here with both missing.
  std::string firstName;
  if (credential.fullName && credential.fullName->givenName) firstName = *credential.fullName->givenName;
  auto self = shared_from_this();
  socialLogin(firstName, credential.email.value_or(""), credential.user, "apple", credential.identityToken,
              [self](bool signedIn) {
                // The handler holds the screen that holds this view model: it is let go once the sign-in ends.
                auto handler = std::move(self->appleSignInHandler);
                // A moved-from std::function has an unspecified value, so it is emptied
                // explicitly, and this is done before the handler runs.
                self->appleSignInHandler = nullptr;
                if (signedIn && handler) handler();
              });
}

void SignInViewModel::didCompleteWithError(services::AuthorizationController&,
                                           const services::AuthorizationError& error) {
  platform::foundation::logLine(error.localizedDescription);
  // Released here too, since no completion follows an error.
  appleSignInHandler = nullptr;
  errorMess = error.localizedDescription;
  showError = true;
  isNavigation = false;
}

void SignInViewModel::socialLogin(const std::string& firstName, const std::string& username,
                                  const std::string& socialId, const std::string& socialType,
                                  const std::string& idToken, std::function<void(bool)> completion) {
  Json parameters{{"first_name", firstName}};
  // For Apple an absent e-mail leaves `username` out of the request; "gmail" with an empty one
  // still sends it as "".
  if (!(socialType == "apple" && username.empty())) parameters["username"] = username;
  parameters["social_type"] = socialType;
  parameters["social_id"] = socialId;
  parameters["id_token"] = idToken;
  parameters["device_id"] = storedPushToken().value_or("");
  parameters["device_name"] = "iOS";
  inProgress = true;
  auto self = shared_from_this();
  APIManager().requestBuilder<UserModel>(
      withRoleId(std::move(parameters)), std::nullopt, {}, AppConstants::signupURL(), HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self, completion = std::move(completion)](std::string message, std::optional<UserModel> record,
                                                 std::optional<Json>) mutable {
        DispatchQueue::main().async(
            [self, message, record, completion] { self->onSocialResponse(message, record, completion); });
      });
}

// Unlike onLoginResponse(), this sets the fields before the completion runs in both outcomes. A
// success also marks the session as a social one.
void SignInViewModel::onSocialResponse(const std::string& message, const std::optional<UserModel>& record,
                                       const std::function<void(bool)>& completion) {
  inProgress = false;
  if (isSignedInUser(record)) {
    logindData = record;
    storeSignedInUser(*record);
    platform::foundation::UserDefaults::standard().set(StoredKey::isSocialLogin, true);
    showError = false;
    isNavigation = true;
    completion(true);
    return;
  }
  errorMess = message.empty() ? std::string(kSignInFailedMessage) : message;
  showError = true;
  isNavigation = false;
  completion(false);
}

}  // namespace yumbora
