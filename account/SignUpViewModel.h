#pragma once

#include <functional>
#include <memory>
#include <string>

#include "models/AccountRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The sign-up form, its check and the sign-up request; a returned user is stored as the signed-in user.
class SignUpViewModel : public platform::ui::ObservableObject, public std::enable_shared_from_this<SignUpViewModel> {
public:
  platform::ui::Published<UserModel> signUpData{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<std::string> txtUserName{this};
  platform::ui::Published<std::string> txtPassword{this};
  platform::ui::Published<std::string> txtName{this};
  platform::ui::Published<std::string> txtMobileNumber{this};
  platform::ui::Published<std::string> txtReferalCode{this};

  // True when the form may be sent; otherwise sets the first failing check's message and `showError`.
  bool validate();
  // Completes once, on the main queue: true when the service returned a user.
  void signUp(std::function<void(bool)> completion);
};

}  // namespace yumbora
