#pragma once

#include <array>
#include <functional>
#include <string>

#include "chat/SettingViewModel.h"
#include "notifications/NotificationPreferences.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One channel switch of the preferences. A change the person makes, and a tap on the row away from the
// switch, run `onClickt`; a value set by the screen (the load) does not.
struct NotificationRowView : platform::ui::View<NotificationRowView> {
  platform::ui::State<std::string> title;
  platform::ui::Binding<bool> isOn;
  platform::ui::State<bool> isLastLine;
  std::function<void()> onClickt;
  std::string identifier;

  platform::ui::AnyView body() const;
};

// Three switches, push, SMS and e-mail, that stand for all seven notification preferences; each change is
// saved at once. Opening the screen sets the switches from the stored user and saves nothing.
struct NotificationSettingView : platform::ui::View<NotificationSettingView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::StateObject<SettingViewModel> viewModel;
  platform::ui::State<bool> isOnNotitification{false};
  platform::ui::State<bool> isOnSMSNotification{false};
  platform::ui::State<bool> isOnEmailNotification{false};
  // The seven codes of the last save, in the order of kNotificationPreferenceKeys.
  platform::ui::State<std::array<std::string, 7>> preferenceValues;

  platform::ui::AnyView body() const;
  void handleAppear() const;
  void loadNotificationSettings() const;
  void saveNotificationSettings() const;

private:
  void setSwitches(const ChannelSwitches& switches) const;
};

}  // namespace yumbora
