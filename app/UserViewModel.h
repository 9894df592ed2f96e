#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "models/AccountRecords.h"

namespace yumbora {

// The app-wide holder of the signed-in diner's record, with the background refreshes of that record, of the
// push token the service holds for the diner, and of the site and referral settings.
class UserViewModel : public std::enable_shared_from_this<UserViewModel> {
public:
  // The holder while "is_login" is set (made on first use, then kept for the run); nothing otherwise. When
  // the stored user is another diner than the one held (a sign-out and sign-in in the same run), the holder
  // first reloads the stored user.
  static std::shared_ptr<UserViewModel> shared();
  // Lets go of the holder, as a sign-out or an account deletion does; the next sign-in makes a new one.
  static void forgetShared();

  // Fetches the site settings on the background queue; stores a received record, posts "SitSettingfetch"
  // either way and calls `completion`, all on the main queue.
  static void refreshSiteSettingsInBackground(std::function<void()> completion);
  // While signed in, fetches the referral settings on the background queue and stores a received record.
  static void refreshReferralsInBackground();
  static void fetchSiteSettings(std::function<void()> completion);
  static void fetchReferrals();

  // Loads the stored user.
  UserViewModel();

  std::optional<UserModel> userData() const;

  // Fetches the diner's record in the background and stores it; `stored` (optional) runs on the background
  // queue once a received record is stored.
  void refreshProfileInBackground(std::function<void()> stored = {});
  void fetchProfile(std::function<void()> stored = {});
  // Sends the user update when the stored push token differs from the held record's `deviceId`.
  void updateUserIfDeviceTokenChanged();
  void updateUser(const UserModel& user);

private:
  void onProfileResponse(const std::optional<UserModel>& record);
  void reloadIfAnotherDinerIsStored();

  mutable std::mutex mutex_;
  std::optional<UserModel> userData_;
};

}  // namespace yumbora
