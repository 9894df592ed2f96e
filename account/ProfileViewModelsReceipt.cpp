// The payment section of an order's receipt.
#include "account/ProfileViewModels.h"
#include "models/MoneyText.h"
#include "platform/foundation/Text.h"

namespace yumbora {

namespace {

std::string cardBrandImageName(const std::string& lowerCasedBrand) {
  if (lowerCasedBrand == "visa") return "visa-card-icon";
  if (lowerCasedBrand == "american express") return "ic_american";
  if (lowerCasedBrand == "mastercard") return "mastericon";
  return "ic_card";
}

}  // namespace

void ProfileViewModels::buildReceipt() {
  const OrderModel& order = *orderDetailModel;
  const double credit = order.walletAmount;
  const std::string amountText = moneyText(order.GrandTotal + order.charity);
  const std::string method = platform::foundation::text::lowercased(order.paymentMethod);

  if (method == "stripe") {
    std::string cardText;
    if (order.cardDetails.id != 0) {
      imgPaymentType = cardBrandImageName(platform::foundation::text::lowercased(order.cardDetails.cardBrand));
      cardText = "Card No: " + order.cardDetails.cardNumber;
    }
    lblPaymentDetail = credit == 0 ? cardText + " was charged " + amountText : amountText + " was paid via " + cardText;
  } else if (method == "cod") {
    imgPaymentType = std::string("ic_cash");
    lblPaymentDetail = std::string(credit == 0 ? "Cash Payment Unpaid" : "Cash Payment + Credit Unpaid");
  } else if (method == "wallet") {
    lblPaymentDetail = amountText + " was paid via Yumbora Credit";
    imgPaymentType = std::string("yumobraicon");
  } else {
    lblPaymentDetail = amountText + " was paid via " + method;
  }

  if (credit != 0) {
    isShowWalletView = true;
    lblWalletAmt = "Yumbora Credit Amount: " + moneyText(credit);
  }
}

}  // namespace yumbora
