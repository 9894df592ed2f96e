#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/AccountRecords.h"
#include "platform/foundation/Json.h"
#include "platform/services/AppleSignIn.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Signs a diner in with e-mail and password, with Google or with Apple; stores the returned user with its
// customer id (and, for a social sign-in, the social flag) and tells the screen. It never navigates.
class SignInViewModel : public platform::ui::ObservableObject,
                        public platform::services::AuthorizationControllerDelegate,
                        public std::enable_shared_from_this<SignInViewModel> {
public:
  platform::ui::Published<std::optional<UserModel>> logindData{this};
  platform::ui::Published<std::optional<std::string>> errorMess{this};
  platform::ui::Published<bool> isNavigation{this, false};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> isAppleLogin{this, false};
  std::function<void()> appleSignInHandler;

  // The completion gets "" on success, the failure's message otherwise.
  void login(const std::string& username, const std::string& password, std::function<void(std::string)> completion);
  // The completion gets true once the diner is signed in; it is not called when the Google step itself ends
  // without a user (cancelled, failed: logged).
  void signInWithGoogle(std::function<void(bool)> completion);
  // Runs `handler` only after a successful Apple sign-in.
  void startSignInWithApple(std::function<void()> handler);
  void signInWithApple(std::function<void()> handler) { startSignInWithApple(std::move(handler)); }
  // The social sign-in request shared by Google and Apple; `idToken` is the provider's proof of the id.
  void socialLogin(const std::string& firstName, const std::string& username, const std::string& socialId,
                   const std::string& socialType, const std::string& idToken, std::function<void(bool)> completion);

  void didCompleteWithAuthorization(platform::services::AuthorizationController& controller,
                                    const platform::services::Authorization& authorization) override;
  void didCompleteWithError(platform::services::AuthorizationController& controller,
                            const platform::services::AuthorizationError& error) override;

  // The Google client id (the build's configuration; tests replace it).
  static std::function<std::string()>& googleClientID();

private:
  void onLoginResponse(const std::string& message, const std::optional<UserModel>& record,
                       const std::function<void(std::string)>& completion);
  void onSocialResponse(const std::string& message, const std::optional<UserModel>& record,
                        const std::function<void(bool)>& completion);
};

// The message a failed sign-in shows when the service gave none.
inline constexpr const char* kSignInFailedMessage = "The sign-in could not be completed. Please try again.";

}  // namespace yumbora
