/*
 * Reads the service's message from an answer and clears the signed-in state when a session ends.
 * The clearing spans user defaults, the basket flag, the keychain tokens and the icon badge, and
 * the notification comes last so that its observers read the signed-out state.
 */
#include "network/SessionExpiry.h"

#include "network/NotificationNames.h"
#include "network/SessionHooks.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

using platform::foundation::Json;

std::optional<std::string> answerMessageText(const Json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto message = answer.find("message");
  if (message == answer.end() || !message->is_string()) return std::nullopt;
  return message->get<std::string>();
}

void sessionExpired(const Json& answer) {
  // The message serves only as a gate here; its text is not used.
  if (!answerMessageText(answer)) return;
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.set(StoredKey::isSocialLogin, false);
  defaults.remove(StoredKey::customerId);
  defaults.remove(StoredKey::userData);
  defaults.set(StoredKey::isLogin, false);
  isServerCartFetched = false;
  // Passing nothing removes the keychain item, where an empty string would store one.
  SessionTokens::setToken(std::nullopt);
  SessionTokens::setRefreshToken(std::nullopt);
  SessionHooks::setApplicationIconBadgeNumber(0);
  platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::fetchUserProfileData);
}

}  // namespace yumbora
