#include "app/RootPageChoice.h"

#include "network/StoredKeys.h"
#include "network/StoredValues.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {

Page chooseRootPage(bool isForceLogout) {
  auto& defaults = platform::foundation::UserDefaults::standard();
  if (isForceLogout || !defaults.flag(StoredKey::isLogin)) return Page::plain(PageCase::signin);
  if (!defaults.flag(StoredKey::isWelcome)) return Page::plain(PageCase::intro);
  if (!defaults.flag(StoredKey::isLocationManage)) return Page::plain(PageCase::postcode);
  if (!StoredValues::selectedAddress()) return Page::plain(PageCase::searchpostcode);
  return Page::MainView("");
}

}  // namespace yumbora
