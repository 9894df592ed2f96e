/*
 * Registers one factory per wallet page case, so the directory can build the matching view on
 * demand. Each lambda ignores the Page it receives and default-constructs its view, so nothing
 * carried by the page reaches the view through here.
 */
#include "basket/wallet/WalletScreens.h"

#include "basket/wallet/CreditView.h"
#include "basket/wallet/MyWalletView.h"
#include "basket/wallet/PaymentView.h"
#include "basket/wallet/ReferralHistoryView.h"
#include "basket/wallet/RewardsView.h"

namespace yumbora {

using platform::ui::AnyView;

void addWalletScreens(ScreenDirectory& directory) {
  directory.addPage(PageCase::mywallet, [](const Page&) { return AnyView(MyWalletView{}); });
  directory.addPage(PageCase::mycredit, [](const Page&) { return AnyView(CreditView{}); });
  directory.addPage(PageCase::rewards, [](const Page&) { return AnyView(RewardsView{}); });
  directory.addPage(PageCase::paymentview, [](const Page&) { return AnyView(PaymentView{}); });
  directory.addPage(PageCase::referalhistory, [](const Page&) { return AnyView(ReferralHistoryView{}); });
}

}  // namespace yumbora
