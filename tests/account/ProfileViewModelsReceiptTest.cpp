// The payment section of a receipt, over method, card record, credit and brand.
#include <gtest/gtest.h>

#include "account/ProfileViewModels.h"
#include "platform/foundation/RunLoop.h"

namespace yumbora {
namespace profile_view_models_receipt_test {

// Orders are built in memory, put into a view model and turned into a payment sentence, an image
// name and a credit line by buildReceipt, with no request sent. Small builders set the payment and
// then the status, so each table row names only what matters to it. The outputs are filled with
// marker texts beforehand, which makes a value left alone as visible as one written. Further tests
// cover the card images and the values a new view model starts with.
OrderModel paidOrder(const std::string& method, std::int64_t cardId, const std::string& brand, double credit,
                     double total = 24.5, double charity = 0.5) {
  OrderModel order;
  order.paymentMethod = method;
  order.cardDetails.id = cardId;
  order.cardDetails.cardBrand = brand;
  order.cardDetails.cardNumber = "**** **** **** 4242";
  order.walletAmount = credit;
  // The default total of 24.5 and charity of 0.5 add up to the £25.00 seen in the sentences.
  order.GrandTotal = total;
  order.charity = charity;
  return order;
}

// The order at a stage of its road: a failed or rejected order names no charge and no credit used; a cash order
// handed over was paid then.
OrderModel orderAt(OrderModel order, const std::string& status, const std::string& type = "delivery") {
  order.status = status;
  order.orderType = type;
  return order;
}

// Put in place before buildReceipt runs; finding it afterwards means that no image was chosen.
constexpr const char* kKept = "previous-image";

TEST(ProfileViewModelsReceiptTest, PaymentSentenceImageAndCreditLineFollowTheOrdersPayment) {
  // There is no fixture here, so each test binds the main run loop to its own thread before it
  // creates a view model.
  platform::foundation::RunLoop::main().bindToCurrentThread();
  // Method and status are matched whatever their letter case. Credit turns the card sentence
  // around, from "was charged" to "was paid via", and any amount other than 0 counts as credit,
  // even a negative one. For a failed or rejected order the status decides first: the sentence
  // names no charge and the credit line stays hidden, whatever credit the order holds.
  struct Case {
    const char* name;
    OrderModel order;
    // Amounts are total plus charity with two decimals. 10.125 can be held exactly, so it is a
    // true tie and goes to the even digit: 10.12.
    const char* sentence;
    // A card order without a card record, or a method that is not known, keeps the image that was
    // there before.
    const char* image;
    const char* walletLine;  // empty: the line stays hidden
  } cases[] = {
      {"card, no credit", paidOrder("stripe", 9, "Visa", 0), "Card No: **** **** **** 4242 was charged £25.00",
       "visa-card-icon", ""},
      {"card in capitals, with credit", paidOrder("STRIPE", 9, "Visa", 5),
       "£25.00 was paid via Card No: **** **** **** 4242", "visa-card-icon", "Yumbora Credit Amount: £5.00"},
      {"card without a card record", paidOrder("stripe", 0, "Visa", 0), " was charged £25.00", kKept, ""},
      {"card without a card record, with credit", paidOrder("Stripe", 0, "Visa", 2.25), "£25.00 was paid via ", kKept,
       "Yumbora Credit Amount: £2.25"},
      {"cash", paidOrder("cod", 9, "Visa", 0), "Cash Payment Unpaid", "ic_cash", ""},
      {"cash with credit", paidOrder("COD", 0, "", 3), "Cash Payment + Credit Unpaid", "ic_cash",
       "Yumbora Credit Amount: £3.00"},
      {"wallet", paidOrder("wallet", 0, "", 0), "£25.00 was paid via Yumbora Credit", "yumobraicon", ""},
      {"wallet with credit", paidOrder("Wallet", 0, "", 25), "£25.00 was paid via Yumbora Credit", "yumobraicon",
       "Yumbora Credit Amount: £25.00"},
      {"another method", paidOrder("PayPal", 9, "Visa", 0), "£25.00 was paid via paypal", kKept, ""},
      {"no method", paidOrder("", 9, "Visa", 0), "£25.00 was paid via ", kKept, ""},
      {"a negative credit counts as credit", paidOrder("cod", 0, "", -1.5), "Cash Payment + Credit Unpaid", "ic_cash",
       "Yumbora Credit Amount: £-1.50"},
      {"a whole total keeps two decimals", paidOrder("wallet", 0, "", 0, 7, 0), "£7.00 was paid via Yumbora Credit",
       "yumobraicon", ""},
      {"half pennies round as printf does", paidOrder("wallet", 0, "", 0, 10.125, 0),
       "£10.12 was paid via Yumbora Credit", "yumobraicon", ""},
      {"failed card order", orderAt(paidOrder("stripe", 9, "Mastercard", 0), "Failed"),
       "Card No: **** **** **** 4242 was not charged", "mastericon", ""},
      {"rejected card order with credit", orderAt(paidOrder("Stripe", 9, "Visa", 5), "rejected"),
       "Card No: **** **** **** 4242 was not charged", "visa-card-icon", ""},
      {"failed card order without a card record", orderAt(paidOrder("stripe", 0, "", 0), "FAILED"),
       "Your card was not charged", kKept, ""},
      {"failed wallet order", orderAt(paidOrder("wallet", 0, "", 25), "Failed"), "Your Yumbora Credit was not charged",
       "yumobraicon", ""},
      {"failed cash order", orderAt(paidOrder("cod", 0, "", 0), "Failed"), "Nothing to pay", "ic_cash", ""},
      {"failed order of another method", orderAt(paidOrder("paypal", 0, "", 0), "Failed"), "Nothing was charged", kKept,
       ""},
      {"delivered cash order", orderAt(paidOrder("cod", 0, "", 0), "Delivered"), "Cash Payment Paid on Delivery",
       "ic_cash", ""},
      {"collected cash order", orderAt(paidOrder("COD", 0, "", 0), "Delivered", "pickup"),
       "Cash Payment Paid on Collection", "ic_cash", ""},
      {"delivered cash order with credit", orderAt(paidOrder("cod", 0, "", 3), "delivered"),
       "Cash Payment + Credit Paid on Delivery", "ic_cash", "Yumbora Credit Amount: £3.00"},
      {"cash order on its way", orderAt(paidOrder("cod", 0, "", 0), "Driver Accepted"), "Cash Payment Unpaid",
       "ic_cash", ""},
      {"delivered card order", orderAt(paidOrder("stripe", 9, "Visa", 0), "Delivered"),
       "Card No: **** **** **** 4242 was charged £25.00", "visa-card-icon", ""},
      {"cancelled card order keeps its sentence", orderAt(paidOrder("stripe", 9, "Visa", 0), "Cancelled"),
       "Card No: **** **** **** 4242 was charged £25.00", "visa-card-icon", ""},
  };
  for (const auto& c : cases) {
    auto vm = std::make_shared<ProfileViewModels>();
    vm->imgPaymentType = std::string(kKept);
    vm->lblWalletAmt = std::string("earlier line");
    // buildReceipt takes no argument and reads the order from here, so the order has to be set
    // first.
    vm->orderDetailModel = c.order;
    vm->buildReceipt();
    EXPECT_EQ(*vm->lblPaymentDetail, c.sentence) << c.name;
    EXPECT_EQ(*vm->imgPaymentType, c.image) << c.name;
    // The expected line also tells whether it should show: an empty text means hidden.
    EXPECT_EQ(*vm->isShowWalletView, *c.walletLine != '\0') << c.name;
    // Hiding the line does not clear its text, so a screen must go by isShowWalletView and not by
    // whether lblWalletAmt is empty.
    EXPECT_EQ(*vm->lblWalletAmt, *c.walletLine ? c.walletLine : "earlier line")
        << "no credit writes no line: " << c.name;
  }

  // A reload that finds the order failed takes back the credit line the first answer showed.
  auto vm = std::make_shared<ProfileViewModels>();
  // Both orders hold the same credit of 5 and differ only in status, so the status alone hides the
  // line again. The same view model is used for both, as on a reload.
  vm->orderDetailModel = orderAt(paidOrder("stripe", 9, "Visa", 5), "Pending");
  vm->buildReceipt();
  ASSERT_TRUE(*vm->isShowWalletView);
  vm->orderDetailModel = orderAt(paidOrder("stripe", 9, "Visa", 5), "Failed");
  vm->buildReceipt();
  EXPECT_FALSE(*vm->isShowWalletView);
}

TEST(ProfileViewModelsReceiptTest, CardBrandsChooseTheirImageWhateverTheLetterCase) {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  // The whole brand name must match apart from letter case. Spaces are not trimmed, so " visa"
  // gets the general card image, as do an unknown brand and an empty one.
  struct Case {
    const char* brand;
    const char* image;
  } cases[] = {
      {"VISA", "visa-card-icon"},
      {"Visa", "visa-card-icon"},
      {"visa", "visa-card-icon"},
      {"American Express", "ic_american"},
      {"MasterCard", "mastericon"},
      {"mastercard", "mastericon"},
      {"Discover", "ic_card"},
      {"Maestro", "ic_card"},
      {"", "ic_card"},
      {" visa", "ic_card"},
  };
  for (const auto& c : cases) {
    auto vm = std::make_shared<ProfileViewModels>();
    // The card id must not be 0: without a card record no image would be chosen at all.
    vm->orderDetailModel = paidOrder("stripe", 4, c.brand, 0);
    vm->buildReceipt();
    EXPECT_EQ(*vm->imgPaymentType, c.image) << "'" << c.brand << "'";
  }
}

TEST(ProfileViewModelsReceiptTest, ANewViewModelStartsEmpty) {
  platform::foundation::RunLoop::main().bindToCurrentThread();
  ProfileViewModels vm;
  EXPECT_TRUE(vm.arrUpcomingOrder->empty());
  EXPECT_TRUE(vm.arrPreviousReservation->empty());
  // Pages count from 1, so a first load can send the number as it stands.
  EXPECT_EQ(*vm.currentPreviousPage, 1);
  EXPECT_EQ(*vm.currentUpcomingPage, 1);
  EXPECT_EQ(*vm.totalPrevious, 0);
  EXPECT_EQ(*vm.totalUpcoming, 0);
  // One decimal, while a published route has two, so "0.0" can be told from a route of no length,
  // which reads "0.00".
  EXPECT_EQ(*vm.distance, "0.0");
  // This value holds a pointer, which must point to an empty address from the start; the selected
  // card is held directly.
  ASSERT_TRUE(*vm.selectedAddress);
  EXPECT_EQ((*vm.selectedAddress)->id, 0);
  EXPECT_TRUE((*vm.selectedAddress)->address.empty());
  EXPECT_EQ(vm.selectedCard->id, 0);
  EXPECT_TRUE(vm.selectedCard->cardNumber.empty());
  // Holds no value at all until something is loaded, unlike arrPreviousReservation, which starts
  // as an empty list.
  EXPECT_FALSE(vm.arrReservation->has_value());
  EXPECT_FALSE(*vm.isAPICalling);
  EXPECT_FALSE(*vm.inProgress);
  EXPECT_FALSE(*vm.showError);
  EXPECT_EQ(vm.orderDetailModel->restaurant.status, "0");
}

}  // namespace profile_view_models_receipt_test
}  // namespace yumbora
