#include "account/AccountScreens.h"

namespace yumbora {

void addAccountScreens([[maybe_unused]] ScreenDirectory& directory) {}

}  // namespace yumbora
