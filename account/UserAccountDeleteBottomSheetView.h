#pragma once

#include "app/Coordinator.h"
#include "chat/SettingViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The account deletion sheet: what deletion erases and "Delete"; once the service deleted the account the
// diner is signed out, the sheet closes and the sign-in page goes on top. While the deletion is under way the
// sheet shows progress and takes no second tap; a refusal is shown in an alert.
struct UserAccountDeleteBottomSheetView : platform::ui::View<UserAccountDeleteBottomSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::StateObject<SettingViewModel> settingVM{[] { return std::make_shared<SettingViewModel>(); }};

  platform::ui::AnyView body() const;
  void confirmDeletion() const;
  void onAccountDeleted(bool success) const;
  platform::ui::AnyView deleteButton(bool inProgress) const;
};

}  // namespace yumbora
