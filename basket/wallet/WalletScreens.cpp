#include "basket/wallet/WalletScreens.h"

#include "basket/wallet/CreditView.h"
#include "basket/wallet/MyWalletView.h"
#include "basket/wallet/PaymentView.h"
#include "basket/wallet/ReferralHistoryView.h"
#include "basket/wallet/RewardsView.h"

namespace yumbora {

using platform::ui::AnyView;

void addWalletScreens(ScreenDirectory& directory) {
  directory.add("MyWalletView", [](const Page&) { return AnyView(MyWalletView{}); });
  directory.add("CreditView", [](const Page&) { return AnyView(CreditView{}); });
  directory.add("RewardsView", [](const Page&) { return AnyView(RewardsView{}); });
  directory.add("PaymentView", [](const Page&) { return AnyView(PaymentView{}); });
  directory.add("ReferralHistoryView", [](const Page&) { return AnyView(ReferralHistoryView{}); });
}

}  // namespace yumbora
