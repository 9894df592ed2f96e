#pragma once

#include <functional>
#include <string>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One row of the settings list: an icon on a round badge and its title.
struct SettingRowView {
  std::string title;
  std::string imgIcon;
  bool isLastRow = false;
  platform::ui::Color backgroundColor;
  std::function<void()> onTapped;

  platform::ui::AnyView body() const;
};

// The settings page: notification preferences, about us, the app feedback sheet and the account deletion sheet.
struct SettingView : platform::ui::View<SettingView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::State<bool> presentPopupView{false};
  platform::ui::State<bool> isFeedBackPopup{false};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
