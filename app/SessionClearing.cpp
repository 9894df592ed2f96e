/*
 * Clears a diner's stored data key by key, then the tokens and the shared holder; a new per-diner
 * key has to join the list below to be removed with the rest.
 */
#include "app/SessionClearing.h"

#include "app/RememberedSignIn.h"
#include "app/UserViewModel.h"
#include "network/SessionHooks.h"
#include "network/SessionTokens.h"
#include "network/StoredKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

void clearSignedInSession() {
  SessionHooks::signOutGoogle();
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.set(StoredKey::isSocialLogin, false);
  for (auto key : {StoredKey::customerId, StoredKey::userData, StoredKey::selectedPaymentMode, StoredKey::selectedCard,
                   StoredKey::selectedAddress, StoredKey::restaurantWithCart})
    defaults.remove(key);
  defaults.set(StoredKey::isLogin, false);
  isServerCartFetched = false;
  SessionTokens::setToken(std::nullopt);
  SessionTokens::setRefreshToken(std::nullopt);
  RememberedSignIn::forget();
  // "is_login" is already false here, so a later `UserViewModel::shared()` returns nothing instead
  // of making a new holder.
  UserViewModel::forgetShared();
  SessionHooks::setApplicationIconBadgeNumber(0);
}

}  // namespace yumbora
