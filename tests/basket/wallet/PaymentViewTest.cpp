// The payment-method page and its option rows: screen-only choices, the stored choices that also tick rows.
#include "basket/wallet/PaymentRows.h"
#include "basket/wallet/PaymentView.h"
#include "tests/basket/wallet/WalletFixture.h"

namespace yumbora {
namespace payment_view_test {

using testing::WalletTest;

struct PaymentScreen : WalletTest {
  // The ASSERT inside this helper ends only the helper. A page that never appears is recorded as a
  // failure, and the calling test then goes on to its next line.
  void open() {
    show(platform::ui::AnyView(PaymentView{}));
    ASSERT_TRUE(waitFor([&] { return shows("PaymentView"); }));
  }
};

TEST_F(PaymentScreen, OptionRowsTickForTheTapAndForTheStoredModeButStoreNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::vector<std::string> ticked;
  } cases[] = {
      {"nothing stored", std::nullopt, {}},
      {"the stored Apple Pay", std::string("Apple Pay"), {"Apple Pay"}},
      {"a stored text that is no title", std::string("Stripe"), {}},
  };
  const std::vector<std::string> options{"Paypal", "Apple Pay", "Google Pay", "Cash on Delivery"};
  int screen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoredValues::setSelectedPaymentMode(c.stored);
    // The id grows with each pass, so the page is shown as a new one and not as an update of the
    // last. A tick left from one case would otherwise reach the next.
    show(platform::ui::AnyView(PaymentView{}).id(++screen));
    for (const auto& option : options) {
      // Every option is compared, not just the ticked ones, so a row that ticks without cause
      // fails too.
      const bool expected = std::find(c.ticked.begin(), c.ticked.end(), option) != c.ticked.end();
      EXPECT_EQ(shows("paymentRow." + option + ".ticked"), expected) << option;
    }
  }
  StoredValues::setSelectedPaymentMode(std::string("Apple Pay"));
  show(platform::ui::AnyView(PaymentView{}).id(++screen));
  // Two sources tick rows here: the tap ticks Paypal on the screen and the stored text ticks Apple
  // Pay, so both are ticked at once.
  ASSERT_TRUE(tapIdentifier("paymentRow.Paypal"));
  EXPECT_TRUE(shows("paymentRow.Paypal.ticked"));
  EXPECT_TRUE(shows("paymentRow.Apple Pay.ticked")) << "the stored choice still ticks its row";
  EXPECT_EQ(StoredValues::selectedPaymentMode(), "Apple Pay") << "the page stores nothing";

  // Written straight to the defaults because the setter used above takes only an optional string
  // and could not store an object under this key.
  platform::foundation::UserDefaults::standard().set(StoredKey::selectedPaymentMode,
                                                     platform::foundation::Json{{"mode", "Apple Pay"}});
  show(platform::ui::AnyView(PaymentView{}).id(++screen));
  EXPECT_FALSE(shows("paymentRow.Apple Pay.ticked")) << "a stored value that is not text ticks nothing";
}

TEST_F(PaymentScreen, AddOtherCardOpensTheAddCardScreenAndPlaceOrderMovesOn) {
  signIn();
  open();
  EXPECT_EQ(countWithPrefix("creditCard."), 0u) << "the page's own view model loads no cards";
  EXPECT_TRUE(showsText("$ 80.0"));
  ASSERT_TRUE(tapIdentifier("payment.addOtherCard"));
  EXPECT_TRUE(waitFor([&] { return shows("AddPaymentView"); }));
  ASSERT_TRUE(tapIdentifier("addPayment.close"));
  EXPECT_TRUE(waitFor([&] { return !shows("AddPaymentView"); }));

  // Emptied so that the single page counted below can only come from the tap on Place order. No
  // payment row was tapped in this test.
  coordinator->path = {};
  ASSERT_TRUE(tapIdentifier("payment.placeOrder"));
  ASSERT_EQ(coordinator->path->size(), 1u);
  EXPECT_EQ(coordinator->path->back().kind(), PageCase::reservationconfirmed) << "nothing needs to be chosen";
}

TEST_F(PaymentScreen, APaymentRowWithoutAnIconStillShowsItsTitle) {
  show(platform::ui::AnyView(PaymentRowView{.title = std::string("Paypal"), .imageIcon = std::string()}));
  EXPECT_TRUE(showsText("Paypal"));
  EXPECT_FALSE(shows("paymentRow.Paypal.ticked"));
}

}  // namespace payment_view_test
}  // namespace yumbora
