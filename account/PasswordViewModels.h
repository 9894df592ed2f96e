#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/AccountRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The new password of an account that has just proved its e-mail address with a code. The service takes the
// proof the verification returned (the reset token the transport keeps), never the account id alone.
class ResetPasswordViewModel : public platform::ui::ObservableObject,
                               public std::enable_shared_from_this<ResetPasswordViewModel> {
public:
  ResetPasswordViewModel();

  std::optional<UserModel> userData;
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<std::string> errorMessage{this};
  platform::ui::Published<std::string> passwordString{this};
  platform::ui::Published<std::string> confirPassword{this};

  // Completes once on the main queue: nothing on success, the failure's message otherwise.
  void resetPassword(std::int64_t userId, std::function<void(std::optional<std::string>)> completion);
};

// The signed-in diner's password change: the current password, a new one and its confirmation.
class ChangePasswordViewModel : public platform::ui::ObservableObject,
                                public std::enable_shared_from_this<ChangePasswordViewModel> {
public:
  platform::ui::Published<std::string> txtOldPassword{this};
  platform::ui::Published<std::string> txtNewPassword{this};
  platform::ui::Published<std::string> txtConfiPassword{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> inProgress{this, false};
  platform::ui::Published<std::string> errorMessage{this};

  bool validate();
  void changePassword();
};

}  // namespace yumbora
