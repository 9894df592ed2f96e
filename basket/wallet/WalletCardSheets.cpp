#include "basket/wallet/WalletCardSheets.h"

#include "platform/ui/UI.h"

namespace yumbora {

using namespace platform::ui;

AnyView walletAddCardSheet() { return EmptyView(); }

AnyView walletEditCardSheet(const CardModel&) { return EmptyView(); }

}  // namespace yumbora
