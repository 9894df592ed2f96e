/*
 * Picks the root page from stored flags, where the first unmet step wins: with the welcome flag
 * unset, the intro shows even if an address is already chosen. Nothing is written here, so
 * repeated calls are harmless.
 */
#include "app/RootPageChoice.h"

#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

Page chooseRootPage(bool isForceLogout) {
  if (isForceLogout || !platform::foundation::UserDefaults::standard().flag(StoredKey::isLogin))
    return Page::plain(PageCase::signin);
  return pageAfterSignIn();
}

Page pageAfterSignIn() {
  auto& defaults = platform::foundation::UserDefaults::standard();
  if (!defaults.flag(StoredKey::isWelcome)) return Page::plain(PageCase::intro);
  if (!defaults.flag(StoredKey::isLocationManage)) return Page::plain(PageCase::postcode);
  if (!StoredValues::selectedAddress()) return Page::plain(PageCase::searchpostcode);
  return Page::MainView("");
}

}  // namespace yumbora
