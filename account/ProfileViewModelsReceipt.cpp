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

// How far the order went, as its payment reads it: a failed or rejected order was never paid, and a cash order
// handed over was paid as it was handed over.
enum class PaymentStage { open, refused, handedOver };

PaymentStage paymentStage(const OrderModel& order) {
  const std::string status = platform::foundation::text::lowercased(order.status);
  if (status == "failed" || status == "rejected") return PaymentStage::refused;
  if (status == "delivered" || status == "collected") return PaymentStage::handedOver;
  return PaymentStage::open;
}

// The sentence of an order that was not paid, for its method.
std::string notChargedSentence(const std::string& method, const std::string& cardText) {
  if (method == "stripe") return (cardText.empty() ? std::string("Your card") : cardText) + " was not charged";
  if (method == "wallet") return "Your Yumbora Credit was not charged";
  if (method == "cod") return "Nothing to pay";
  return "Nothing was charged";
}

}  // namespace

void ProfileViewModels::buildReceipt() {
  const OrderModel& order = *orderDetailModel;
  const double credit = order.walletAmount;
  const std::string amountText = moneyText(order.GrandTotal + order.charity);
  const std::string method = platform::foundation::text::lowercased(order.paymentMethod);
  const PaymentStage stage = paymentStage(order);

  std::string cardText;
  if (method == "stripe" && order.cardDetails.id != 0) {
    imgPaymentType = cardBrandImageName(platform::foundation::text::lowercased(order.cardDetails.cardBrand));
    cardText = "Card No: " + order.cardDetails.cardNumber;
  }
  if (method == "cod") imgPaymentType = std::string("ic_cash");
  if (method == "wallet") imgPaymentType = std::string("yumobraicon");

  if (stage == PaymentStage::refused) {
    // Nothing was taken, credit included: no line names an amount paid.
    lblPaymentDetail = notChargedSentence(method, cardText);
    isShowWalletView = false;
    return;
  }
  if (method == "stripe") {
    lblPaymentDetail = credit == 0 ? cardText + " was charged " + amountText : amountText + " was paid via " + cardText;
  } else if (method == "cod") {
    const std::string paid = credit == 0 ? "Cash Payment" : "Cash Payment + Credit";
    if (stage == PaymentStage::handedOver)
      lblPaymentDetail = paid + (order.orderType == "pickup" ? " Paid on Collection" : " Paid on Delivery");
    else
      lblPaymentDetail = paid + " Unpaid";
  } else if (method == "wallet") {
    lblPaymentDetail = amountText + " was paid via Yumbora Credit";
  } else {
    lblPaymentDetail = amountText + " was paid via " + method;
  }

  if (credit != 0) {
    isShowWalletView = true;
    lblWalletAmt = "Yumbora Credit Amount: " + moneyText(credit);
  }
}

}  // namespace yumbora
