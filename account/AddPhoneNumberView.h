#pragma once

#include <string>

#include "models/AccountRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// Asks a diner who has just signed in for a mobile number, saves it on the account and stores the record the
// service returns. It has no close button: it ends once the number is saved.
struct AddPhoneNumberView : platform::ui::View<AddPhoneNumberView> {
  platform::ui::State<std::string> txtMobileNumber{""};
  platform::ui::State<bool> showError{false};
  platform::ui::State<bool> inProgress{false};
  platform::ui::State<std::string> errorMessage{""};
  platform::ui::State<UserModel> userData;
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};

  explicit AddPhoneNumberView(UserModel userData) : userData(std::move(userData)) {}

  platform::ui::AnyView body() const;
  void submit() const;
};

}  // namespace yumbora
