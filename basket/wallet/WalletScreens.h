#pragma once

#include "app/ScreenDirectory.h"

namespace yumbora {

// The saved-card wallet, wallet credit, rewards, referral history and payment-method pages.
void addWalletScreens(ScreenDirectory& directory);

}  // namespace yumbora
