/*
 * Keeps the signed-in diner's record in step between memory, the stored defaults and the service.
 * Profile requests start on a background queue and end in `onProfileResponse`, which writes the
 * store first and the held copy second. One mutex guards the shared pointer and another, in each
 * holder, guards its record; the two are not held together. The site and referral settings need no
 * holder, so their static methods write to the store alone.
 */
#include "app/UserViewModel.h"

#include <string>

#include "app/SiteSettingsRequest.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/NotificationNames.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

namespace {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;

bool isSignedIn() { return platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin); }

std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<UserViewModel>& sharedInstance() {
  static std::shared_ptr<UserViewModel> instance;
  return instance;
}

}  // namespace

std::shared_ptr<UserViewModel> UserViewModel::shared() {
  if (!isSignedIn()) return nullptr;
  std::shared_ptr<UserViewModel> holder;
  {
    std::lock_guard lock(sharedMutex());
    auto& instance = sharedInstance();
    // The constructor has just loaded the stored user, so a new holder skips the reload below.
    if (!instance) return instance = std::make_shared<UserViewModel>();
    holder = instance;
  }
  // Runs after the shared lock is released, so that the holder's own lock is not taken inside it.
  holder->reloadIfAnotherDinerIsStored();
  return holder;
}

// Drops the shared reference alone: a request under way holds its own pointer, so the old holder
// lives until that answer is handled.
void UserViewModel::forgetShared() {
  std::lock_guard lock(sharedMutex());
  sharedInstance().reset();
}

UserViewModel::UserViewModel() : userData_(StoredValues::userData()) {}

// Returns a copy, so the caller can use the record after the lock is released.
std::optional<UserModel> UserViewModel::userData() const {
  std::lock_guard lock(mutex_);
  return userData_;
}

void UserViewModel::reloadIfAnotherDinerIsStored() {
  auto stored = StoredValues::userData();
  if (!stored) return;
  std::lock_guard lock(mutex_);
  // Compares ids, not contents: a held 7 is replaced by a stored 9, while a stored 7 with other
  // fields leaves the held record as it is. With no stored user the held record stays too.
  if (!userData_ || userData_->id != stored->id) userData_ = std::move(stored);
}

void UserViewModel::refreshSiteSettingsInBackground(std::function<void()> completion) {
  DispatchQueue::global().async([completion = std::move(completion)] { fetchSiteSettings(completion); });
}

void UserViewModel::refreshReferralsInBackground() {
  // Checked when the call is made, not again when the queued request is sent.
  if (!isSignedIn()) return;
  DispatchQueue::global().async([] { fetchReferrals(); });
}

// Offline neither the notification nor `completion` follows, because `requestSiteSettings` does
// not call back then.
void UserViewModel::fetchSiteSettings(std::function<void()> completion) {
  requestSiteSettings([completion = std::move(completion)](std::optional<SiteSettingsModel> record) {
    if (record) StoredValues::setSiteSettings(record);
    // Posted after the store is written, so an observer reading the settings finds the new ones.
    platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::sitSettingFetch);
    if (completion) completion();
  });
}

void UserViewModel::fetchReferrals() {
  APIManager().requestBuilder<ReferralSettingsModel>(
      Json{{"nopaginate", "1"}}, std::nullopt, {}, AppConstants::apiBase() + "referrals/", HTTPMethod::GET,
      BodyType::formURLEncoded, false,
      [](std::string, std::optional<ReferralSettingsModel> record, std::optional<Json>) {
        DispatchQueue::main().async([record = std::move(record)] {
          if (record) StoredValues::setSiteReferral(record);
        });
      });
}

void UserViewModel::refreshProfileInBackground(std::function<void()> stored) {
  DispatchQueue::global().async(
      [self = shared_from_this(), stored = std::move(stored)]() mutable { self->fetchProfile(std::move(stored)); });
}

void UserViewModel::fetchProfile(std::function<void()> stored) {
  // A save answered while this read was on its way stored a newer record than the one this read brings.
  const std::uint64_t writesBefore = StoredValues::userDataWrites();
  APIManager().requestBuilder<UserModel>(Json{{"role_id", kCustomerRoleId}}, std::nullopt, {},
                                         AppConstants::userMeURL(), HTTPMethod::GET, BodyType::formURLEncoded, false,
                                         [self = shared_from_this(), writesBefore, stored = std::move(stored)](
                                             std::string, std::optional<UserModel> record, std::optional<Json>) {
                                           // A write since the request left makes this answer
                                           // stale: with a count of 4 before and 5 now the record
                                           // is dropped and `stored` does not run.
                                           if (StoredValues::userDataWrites() != writesBefore || !record) return;
                                           self->onProfileResponse(record);
                                           if (stored) stored();
                                         });
}

void UserViewModel::updateUserIfDeviceTokenChanged() {
  auto user = userData();
  if (!user) return;
  auto token = StoredValues::deviceToken();
  // The held `deviceId` changes when the record is replaced, so another call before the answer
  // arrives sends the update again.
  if (!token || *token == user->deviceId) return;
  DispatchQueue::global().async([self = shared_from_this(), user = *user] { self->updateUser(user); });
}

// Takes just the id from `user`; the token is read again here, so one that changed since the
// comparison goes out in its newest form.
void UserViewModel::updateUser(const UserModel& user) {
  APIManager().requestBuilder<UserModel>(
      Json{{"role_id", kCustomerRoleId}, {"device_id", StoredValues::deviceToken().value_or("")}}, std::nullopt,
      {std::to_string(user.id)}, AppConstants::usersURL(), HTTPMethod::POST, BodyType::formURLEncoded, false,
      [self = shared_from_this()](std::string, std::optional<UserModel> record, std::optional<Json>) {
        self->onProfileResponse(record);
      });
}

// Runs on the API client's callback queue; the record is guarded by the mutex.
void UserViewModel::onProfileResponse(const std::optional<UserModel>& record) {
  if (!record) return;
  // Written outside the lock; until the next two lines have run, `userData()` still returns the
  // earlier record.
  StoredValues::setUserData(record);
  std::lock_guard lock(mutex_);
  userData_ = record;
}

}  // namespace yumbora
