/*
 * Packs three channel switches into one code and back, and picks the one code that represents a
 * user's seven preferences.
 */
#include "notifications/NotificationPreferences.h"

#include <algorithm>

namespace yumbora {

int channelCode(const ChannelSwitches& switches) {
  return (switches.push ? 1 : 0) + (switches.sms ? 2 : 0) + (switches.email ? 4 : 0);
}

// Looks at the three low bits only: 5 is 4 + 1, so e-mail and push are on and SMS is off.
ChannelSwitches switchesForCode(int code) { return {(code & 1) != 0, (code & 2) != 0, (code & 4) != 0}; }

std::array<std::int64_t, 7> notificationPreferences(const UserModel& user) {
  return {user.orderPlace, user.orderAccept, user.orderReject,    user.orderDelivered,
          user.bookTable,  user.bookStatus,  user.importantUpdate};
}

std::optional<ChannelSwitches> switchesForPreferences(const UserModel& user) {
  const auto values = notificationPreferences(user);
  // The highest code wins and codes are not merged: preferences of 1 and 2 give 2, SMS alone, not
  // 3.
  for (int code = 7; code >= 0; --code)
    if (std::find(values.begin(), values.end(), code) != values.end()) return switchesForCode(code);
  return std::nullopt;
}

}  // namespace yumbora
