#pragma once

#include "account/PasswordViewModels.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The signed-in diner's password change, shown as a sheet by the account screens.
struct ChangePasswordView : platform::ui::View<ChangePasswordView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<ChangePasswordViewModel> changePasswordVM;

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
