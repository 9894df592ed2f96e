#pragma once

#include <optional>

#include "models/AccountRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The account a verification is for. It stays inert: nothing creates it, and the verification screens work
// through VerifyEmailAddressViewModel.
class VerificationViewModel : public platform::ui::ObservableObject {
public:
  std::optional<UserModel> userData;
};

}  // namespace yumbora
