// A new diner from the first start to a review, through the real program on a fresh data folder: sign-up with a
// referral code, the e-mail address verified by the code the stand-in sent, onboarding, a postcode, a menu, a
// dish with a variant and an add-on, the basket, checkout with a voucher and a tip, a new card with the bank's
// check, the completed order followed to Delivered by the stand-in's pushes, the receipt the Delivered push
// opens, and a review of the order. Each step is checked on screen and in what the stand-in keeps.
#include <gtest/gtest.h>

#include "tests/program/AccountSteps.h"
#include "tests/program/OrderSteps.h"
#include "tests/program/ProgramSteps.h"

namespace yumbora {
namespace new_diner_flow_program_test {

namespace fs = std::filesystem;
using testing::AppProcess;
using namespace testing::steps;
namespace order_steps = testing::order_steps;

constexpr const char* kEmail = "flow.diner@yumbora.test";
constexpr const char* kPassword = "flow-pass-1";

TEST(NewDinerFlowProgram, SignsUpOrdersWithAVoucherATipAndANewCardFollowsTheOrderAndReviewsIt) {
  testing::ProgramFolder folder("yumbora-new-diner-flow-");
  auto app = startApp(folder.path, "flow.log");
  auto url = serviceUrlOf(*app);
  ASSERT_TRUE(url);
  const std::string serviceUrl = *url;

  // Sign-up with a referral code, and the e-mail address verified by its code.
  ASSERT_TRUE(waitFor(*app, "identifier", "SignInView"));
  ASSERT_TRUE(tap(*app, "signin.signUp"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SignUpView"));
  ASSERT_TRUE(fillIn(*app, "signup.name", "Flow Diner"));
  ASSERT_TRUE(fillIn(*app, "signup.email", kEmail));
  ASSERT_TRUE(fillIn(*app, "signup.mobile", "07700900888"));
  ASSERT_TRUE(fillIn(*app, "signup.password", kPassword));
  ASSERT_TRUE(fillIn(*app, "signup.referral", "DEMO2026"));
  ASSERT_TRUE(scrollBy(*app, "signup.signUp", 300));
  ASSERT_TRUE(tap(*app, "signup.signUp"));
  ASSERT_TRUE(waitFor(*app, "text", "Verify Email Address"));
  ASSERT_TRUE(waitFor(*app, "identifier", "verify.emailCode"));
  ASSERT_TRUE(testing::settle(*app));
  const std::string code = lastEmailedCode(serviceUrl);
  ASSERT_EQ(code.size(), 6u);
  ASSERT_TRUE(tap(*app, "verify.emailCode"));
  ASSERT_TRUE(typeText(*app, code));

  // Onboarding's four pages, then the postcode typed by hand.
  ASSERT_TRUE(waitFor(*app, "identifier", "IntroView"));
  for (int page = 0; page < 4; ++page) ASSERT_TRUE(tap(*app, "intro.forward")) << "page " << page;
  ASSERT_TRUE(waitFor(*app, "identifier", "PostcodeView"));
  ASSERT_TRUE(tap(*app, "postcode.manual"));
  ASSERT_TRUE(waitFor(*app, "identifier", "SearchPostcodeView"));
  ASSERT_TRUE(tap(*app, "searchPostcode.field"));
  ASSERT_TRUE(typeText(*app, "YB1 2AB"));
  ASSERT_TRUE(tap(*app, "searchPostcode.confirm"));

  // Home, Trattoria Lumo's menu, and garlic bread in its large size with extra cheese, twice.
  ASSERT_TRUE(waitFor(*app, "identifier", "home.all"));
  ASSERT_TRUE(testing::revealInScroll(*app, "restaurant.card.1", "home.content"));
  ASSERT_TRUE(tap(*app, "restaurant.card.1"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menuItem.add.1"));
  ASSERT_TRUE(testing::revealInScroll(*app, "menuItem.add.1", "menu.name"));
  ASSERT_TRUE(tap(*app, "menuItem.add.1"));
  ASSERT_TRUE(waitFor(*app, "identifier", "addons.add"));
  ASSERT_TRUE(waitGone(*app, "identifier", "addons.loading"));
  ASSERT_TRUE(tap(*app, "addons.variant.2"));
  ASSERT_TRUE(waitFor(*app, "identifier", "addons.choice.1"));
  ASSERT_TRUE(tap(*app, "addons.choice.1"));
  ASSERT_TRUE(tap(*app, "addons.plus"));
  ASSERT_TRUE(waitFor(*app, "text", "\u00a316.10")) << "two large garlic breads with extra cheese";
  ASSERT_TRUE(tap(*app, "addons.add"));
  ASSERT_TRUE(waitGone(*app, "identifier", "AddonsSheetView"));
  ASSERT_TRUE(waitFor(*app, "identifier", "menu.basket"));
  ASSERT_TRUE(tap(*app, "menu.basket"));

  // The basket and checkout: the voucher from the list, the £1 tip, and a new card.
  ASSERT_TRUE(waitFor(*app, "identifier", "btnCheckout"));
  ASSERT_TRUE(waitFor(*app, "text", "Garlic Bread"));
  ASSERT_TRUE(tap(*app, "btnCheckout"));
  ASSERT_TRUE(waitFor(*app, "identifier", "btnPlaceOrder"));
  ASSERT_TRUE(tap(*app, "btnVoucherList"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AvailableCouponsView"));
  ASSERT_TRUE(tap(*app, "coupon.2.apply"));
  ASSERT_TRUE(waitGone(*app, "identifier", "AvailableCouponsView"));
  ASSERT_TRUE(testing::settle(*app));
  ASSERT_TRUE(tap(*app, "tip1"));
  ASSERT_TRUE(tap(*app, "btnPaymentMethod"));
  ASSERT_TRUE(waitFor(*app, "identifier", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(tap(*app, "paymentMethod.Credit/Debit Card"));
  ASSERT_TRUE(tap(*app, "paymentMethod.confirm"));
  ASSERT_TRUE(waitFor(*app, "identifier", "cardSelection.addNewCard"));
  ASSERT_TRUE(tap(*app, "cardSelection.addNewCard"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddNewCardBottomSheetView"));
  ASSERT_TRUE(waitGone(*app, "identifier", "card.progress"));
  for (const auto& [field, text] :
       {std::pair{"card.holder", "Flow Diner"}, std::pair{"card.number", "4000002500003155"},
        std::pair{"card.expiry", "1230"}, std::pair{"card.cvv", "737"}}) {
    ASSERT_TRUE(tap(*app, field)) << field;
    ASSERT_TRUE(typeText(*app, text)) << field;
  }
  ASSERT_TRUE(tap(*app, "card.save"));
  ASSERT_TRUE(waitGone(*app, "identifier", "PaymentMethodBottomSheetView"));
  ASSERT_TRUE(waitFor(*app, "text", "\u2022\u2022\u2022\u2022 3155")) << "the checkout shows the new card";
  // A new diner has no address yet: placing the order asks for one, added at the postcode given at the start.
  ASSERT_TRUE(tap(*app, "btnPlaceOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "deliveryAddress.add"));
  ASSERT_TRUE(tap(*app, "deliveryAddress.add"));
  ASSERT_TRUE(waitFor(*app, "identifier", "AddAddressView"));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::addAnAddress(*app, "YB1 2AB", "Market Street", "12", "Home"));
  // The saved address is the chosen one: the picker closes with the form, and the order waits for its button.
  ASSERT_TRUE(waitGone(*app, "identifier", "AddAddressView")) << screenDump(*app);
  ASSERT_TRUE(waitGone(*app, "identifier", "DeliveryAddressView")) << screenDump(*app);
  ASSERT_TRUE(waitFor(*app, "text", "12, Market Street, YB1 2AB")) << "the checkout shows the new address";
  EXPECT_FALSE(isShown(*app, "identifier", "alert.Approve")) << "choosing the address places no order";
  ASSERT_TRUE(tap(*app, "btnPlaceOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "alert.Approve")) << "the bank's check\n" << screenDump(*app);
  ASSERT_TRUE(tap(*app, "alert.Approve"));
  ASSERT_TRUE(waitFor(*app, "text", "Order Completed"));

  auto diner = storedCustomerByEmail(folder.path, kEmail);
  ASSERT_TRUE(diner) << "the stand-in keeps the new diner";
  const std::int64_t dinerId = (*diner)["id"].get<std::int64_t>();
  EXPECT_EQ((*diner)["email_verify"], 1);
  EXPECT_EQ((*diner)["referred_by"], "DEMO2026");
  auto orders = storedRecords(folder.path, "order", dinerId);
  ASSERT_EQ(orders.size(), 1u) << "the new diner's one order";
  const auto [orderId, order] = *orders.begin();
  EXPECT_EQ(order["restaurant_id"], 1);
  EXPECT_EQ(order["payment_status"], "P") << "paid through the card's intent, the bank's check passed";
  EXPECT_DOUBLE_EQ(order["driver_tip"].get<double>(), 1.0);
  EXPECT_GT(order.value("voucher_amount", 0.0), 0.0) << order.dump();
  const auto& lines = order["cart_view"];
  ASSERT_EQ(lines.size(), 1u) << order.dump();
  EXPECT_EQ(lines[0]["menu_name"], "Garlic Bread");
  EXPECT_EQ(lines[0]["quantity"], 2);
  EXPECT_EQ(lines[0]["varaint"], "Large");
  EXPECT_NE(lines[0].value("subaddons_name", "").find("Extra cheese"), std::string::npos) << lines[0].dump();

  // Tracking follows the order to Delivered; the Delivered push opens its receipt.
  ASSERT_TRUE(tap(*app, "btnTrackOrder"));
  ASSERT_TRUE(waitFor(*app, "identifier", "OrderTrakingView"));
  ASSERT_NO_FATAL_FAILURE(order_steps::followToDelivered(*app, serviceUrl, std::to_string(orderId)));
  ASSERT_TRUE(waitForNotificationSaying(*app, "is Delivered."));
  ASSERT_TRUE(openLatestNotification(*app));
  ASSERT_TRUE(waitFor(*app, "identifier", "DineReceiptView"));
  EXPECT_TRUE(waitFor(*app, "text", "Order No. " + order["order_number"].get<std::string>()));

  // The review, from the order's card among the completed orders: back from the receipt, the account tab's orders.
  ASSERT_TRUE(tap(*app, "header.back")) << screenDump(*app);
  ASSERT_TRUE(waitGone(*app, "identifier", "DineReceiptView"));
  ASSERT_NO_FATAL_FAILURE(order_steps::backFromTracking(*app));
  ASSERT_NO_FATAL_FAILURE(testing::account_steps::openAccountRow(*app, "orders"));
  ASSERT_TRUE(waitFor(*app, "identifier", "MyOrderView"));
  ASSERT_TRUE(tapText(*app, "Completed"));
  ASSERT_NO_FATAL_FAILURE(order_steps::reviewFromTheCard(*app, std::to_string(orderId), 5, "Crisp and cheesy"));
  ASSERT_TRUE(testing::quitAndExit(*app));

  EXPECT_EQ(storedRecords(folder.path, "order", dinerId).at(orderId)["status"], "Delivered");
  const auto reviews = order_steps::storedReviews(folder.path, orderId);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_EQ(reviews[0]["rating"], 5);
  EXPECT_EQ(reviews[0]["message"], "Crisp and cheesy");
}

}  // namespace new_diner_flow_program_test
}  // namespace yumbora
