/*
 * Sends the seven notification codes for the signed-in customer and takes in the answer. The
 * request's callback moves to the main queue, where it either stores the returned user or shows
 * the error and runs the caller's refusal handler.
 */
#include "notifications/NotificationSettingViewModel.h"

#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "notifications/NotificationPreferences.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

// A false result means that nothing was sent, and `refused` is not called then; true means only
// that the request was started.
bool NotificationSettingViewModel::updateNotificationSettings(const std::array<std::string, 7>& codes,
                                                              std::function<void()> refused) {
  auto customer = StoredValues::customerId();
  if (!platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin) || !customer || *customer <= 0)
    return false;
  Json parameters = Json::object();
  // Keys and codes are paired by position, so the codes must follow the order of
  // kNotificationPreferenceKeys.
  for (std::size_t index = 0; index < codes.size(); ++index)
    parameters[kNotificationPreferenceKeys[index]] = codes[index];
  parameters["role_id"] = 5;
  inProgress = true;
  // The callback holds a shared pointer to this model, keeping it alive until the answer comes;
  // the model must therefore itself be owned by a shared pointer.
  APIManager().requestBuilder<UserModel>(
      parameters, std::nullopt, {std::to_string(*customer)}, AppConstants::apiBase() + "users/", HTTPMethod::POST,
      BodyType::formURLEncoded, false,
      [self = shared_from_this(), refused = std::move(refused), customer = *customer](
          std::string message, std::optional<UserModel> user, std::optional<Json>) mutable {
        platform::foundation::DispatchQueue::main().async([self = std::move(self), refused = std::move(refused),
                                                           customer, message = std::move(message),
                                                           user = std::move(user)]() mutable {
          self->inProgress = false;
          // If customer 12 asked and 15 has signed in since, the answer for 12 is dropped, with no
          // error and no call to `refused`.
          if (user) {
            // Only the signed-in diner's own record replaces the stored one.
            if (user->id == customer && StoredValues::customerId() == customer) StoredValues::setUserData(*user);
            return;
          }
          // The text is set before the flag, so whatever reacts to showError finds the right
          // message.
          self->errorMessage = std::move(message);
          self->showError = true;
          if (refused) refused();
        });
      });
  return true;
}

}  // namespace yumbora
