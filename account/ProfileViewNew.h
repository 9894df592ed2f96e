#pragma once

#include <functional>
#include <string>

#include "account/EditProfileViewModel.h"
#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One row of the account tab's menu: an icon in a soft circle, a title over a one-line subtitle and the divider
// under them (white on the last row of a group).
struct ProfileMenuButton {
  std::string btnName;
  std::string btnDesc;
  std::string imageIcon;
  bool isDivider = true;
  std::function<void()> onTapped;

  platform::ui::AnyView body() const;
};

// The account tab: the diner's photo, name and e-mail, the loyalty points and credit, the menu of account
// screens, the app's version and "Log Out".
struct ProfileViewNew : platform::ui::View<ProfileViewNew> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::StateObject<EditProfileViewModel> editProfileVM{
      [] { return std::make_shared<EditProfileViewModel>(); }};
  platform::ui::State<bool> presentPopupView{false};
  platform::ui::State<bool> isAccountDetails{false};
  platform::ui::State<std::string> logoutIMG{std::string("ic_logout")};

  platform::ui::AnyView body() const;
  void openPage(PageCase page) const;
  // Signs out on the service and the device and puts the sign-in page on top.
  void logout() const;

private:
  platform::ui::AnyView header() const;
  platform::ui::AnyView menu() const;
};

}  // namespace yumbora
