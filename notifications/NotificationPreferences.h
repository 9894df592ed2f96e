#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "chat/SettingViewModel.h"
#include "models/AccountRecords.h"

namespace yumbora {

// The three channel switches that stand for all seven notification preferences. A preference is a channel
// code from 0 to 7: push 1, SMS 2 and e-mail 4, added.
struct ChannelSwitches {
  bool push = false;
  bool sms = false;
  bool email = false;
  friend bool operator==(const ChannelSwitches&, const ChannelSwitches&) = default;
};

// The seven preferences, in the order every step handles them.
inline constexpr const auto& kNotificationPreferenceKeys = SettingViewModel::kNotificationPreferenceKeys;

int channelCode(const ChannelSwitches& switches);
ChannelSwitches switchesForCode(int code);
std::array<std::int64_t, 7> notificationPreferences(const UserModel& user);
// The switches of the highest code from 0 to 7 any preference holds; nothing when none holds one.
std::optional<ChannelSwitches> switchesForPreferences(const UserModel& user);

}  // namespace yumbora
