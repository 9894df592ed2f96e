/*
 * Runs the checkout and basket screens over a real engine in a window, without starting a service.
 * The fixture hangs a screen under the window's root; the tests change the engine or tap controls,
 * then read labels, alerts and engine state. Engine and checkout are tied by callbacks, so the
 * tests also check who keeps whom alive. Alerts and queued work need settle() before they can be
 * seen, and table or chip cells need a layout pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BasketFixture.h"
#include "basket/BasketCells.h"
#include "basket/CartScenes.h"
#include "basket/CartViewController.h"
#include "basket/CheckOutVC.h"
#include "platform/ui/assets/ResourceCatalog.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Storyboard.h"
#include "platform/ui/uikit/Window.h"

namespace yumbora {
namespace checkout_screen_tests {

namespace uikit = platform::ui::uikit;
using platform::ui::namedColor;

TEST(CheckoutTexts, MoneyAddressAndCustomTipRules) {
  EXPECT_EQ(basketMoneyText(12.5), "£ 12.50");
  EXPECT_EQ(basketMoneyText(2, true), "-£ 2.00");
  AddressModel address;
  address.flatNo = "Flat 2";
  address.address = "12 High St, Leeds";
  address.zipcode = "LS1 1AA";
  // The comma inside the street text becomes a line break and the space after it stays, so "Leeds"
  // begins its line with a space.
  EXPECT_EQ(CheckOutVC::addressText(address), "Flat 2, 12 High St\n Leeds, LS1 1AA");

  // A tip is accepted from 0.01 to 100 with at most two decimals and one point. An empty text, a
  // lone point and a minus sign give no tip, not zero.
  struct Case {
    std::string typed;
    std::optional<double> tip;
  } cases[] = {{"2.5", 2.5},
               {"3", 3.0},
               {"0.01", 0.01},
               {"100", 100.0},
               {"", std::nullopt},
               {"0", std::nullopt},
               {"1.2.3", std::nullopt},
               {"1.234", std::nullopt},
               {"100.01", std::nullopt},
               {"-1", std::nullopt},
               {".", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(CheckOutVC::parseCustomTip(c.typed), c.tip) << c.typed;
}

class CheckoutScreen : public testing::BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    platform::foundation::RunLoop::main().useVirtualClock();
    registerBasketScenes();
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    makeEngine();
  }
  // The engine's callbacks are dropped before the queue is drained, so work still waiting cannot
  // call into a screen that is on its way out.
  void TearDown() override {
    if (engine) {
      engine->checkoutAction = nullptr;
      engine->cartReloadAction = nullptr;
      engine->cartAlertAction = nullptr;
    }
    settle();
    BasketTest::TearDown();
  }
  // The engine is handed over before the view loads, because loading already fills the labels and
  // prices from it. The root then owns the screen together with the caller's pointer.
  std::shared_ptr<CheckOutVC> loadCheckout() {
    auto screen = uikit::Storyboard::named("Cart")->instantiate<CheckOutVC>("CheckOutVC");
    screen->viewModel = engine.get();
    root->addChild(screen);
    screen->loadViewIfNeeded();
    return screen;
  }
  // A child screen presents from its container, the window's root.
  uikit::AlertController* alertOver(uikit::ViewController&) {
    // Lets a pending presentation finish first. The result is null when nothing, or something
    // other than an alert, is showing, and the pointer is borrowed from the root.
    settle();
    return dynamic_cast<uikit::AlertController*>(root->presentedViewController());
  }

  uikit::Window window;
  std::shared_ptr<uikit::ViewController> root = std::make_shared<uikit::ViewController>();
};

TEST_F(CheckoutScreen, PriceRowsNoteAndTableHeightFollowTheEngine) {
  engine->arrPrices = {{"Sub Total", 12.5, false}, {"Voucher", 2, true}};
  auto screen = loadCheckout();
  EXPECT_EQ(screen->lblOrderNote.lock()->text(), "Add order notes");
  // Two rows make 60, so 30 for each row; with no rows the table shrinks to 0.
  EXPECT_EQ(screen->constPricingHeight, 60);
  auto table = screen->tblPricing.lock();
  // Cells exist only after a layout pass; without it cellForRow would have nothing to return.
  table->layoutIfNeeded();
  auto normal = std::dynamic_pointer_cast<PricingCellView>(table->cellForRow({0, 0}));
  auto discount = std::dynamic_pointer_cast<PricingCellView>(table->cellForRow({0, 1}));
  ASSERT_TRUE(normal && discount);
  EXPECT_EQ(normal->lblAmount.lock()->text(), "£ 12.50");
  EXPECT_EQ(normal->lblAmount.lock()->textColor(), basketLightGray());
  EXPECT_EQ(discount->lblAmount.lock()->text(), "-£ 2.00");
  EXPECT_EQ(discount->lblPriceTitle.lock()->textColor(), namedColor("AppGreenColor"));

  // A single space is not an empty note, so it is shown as it is and the prompt does not come
  // back.
  engine->note = " ";
  engine->arrPrices.clear();
  screen->refreshCheckoutUI();
  EXPECT_EQ(screen->lblOrderNote.lock()->text(), " ");
  EXPECT_EQ(screen->constPricingHeight, 0);
}

TEST_F(CheckoutScreen, TipChipsMarkTheChoiceAndOtherShowsTheCustomEntry) {
  auto screen = loadCheckout();
  auto chips = screen->collectionTip.lock();
  chips->reloadData();
  chips->layoutIfNeeded();
  EXPECT_EQ(chips->numberOfItems(0), 5u);
  // Set before the tap, so that choosing Other has an amount to copy into the text field. The last
  // chip, index 4, is Other.
  customTipAmount = 2.5;
  chips->tapItem({0, 4});
  EXPECT_EQ(engine->tipAmount, TipAmount::Other);
  EXPECT_FALSE(screen->viewForCustomTip.lock()->isHidden());
  EXPECT_EQ(screen->txtDriverTip.lock()->text(), "2.5");
  // The tap changed which chip is marked, so the cells are laid out again before their colours are
  // read.
  chips->layoutIfNeeded();
  auto chosen = std::dynamic_pointer_cast<TipCellView>(chips->cellForItem({0, 4}));
  auto other = std::dynamic_pointer_cast<TipCellView>(chips->cellForItem({0, 1}));
  ASSERT_TRUE(chosen && other);
  EXPECT_EQ(chosen->lblPriceTitle.lock()->text(), "Other");
  EXPECT_EQ(chosen->lblPriceTitle.lock()->textColor(), namedColor("MainColor"));
  EXPECT_EQ(other->lblPriceTitle.lock()->text(), "£ 1");
  EXPECT_EQ(other->lblPriceTitle.lock()->textColor(), namedColor("TextColor"));
  chips->tapItem({0, 2});
  EXPECT_TRUE(screen->viewForCustomTip.lock()->isHidden());
  EXPECT_EQ(customTipAmount, 2.5) << "the custom amount waits for Other";

  auto& field = *screen->txtDriverTip.lock();
  // A minus sign and a comma are refused as they are typed or pasted. The empty text has to be
  // allowed, since that is what deleting sends.
  EXPECT_FALSE(screen->shouldChangeCharacters(field, {}, "-"));
  EXPECT_FALSE(screen->shouldChangeCharacters(field, {}, "1,5"));
  EXPECT_TRUE(screen->shouldChangeCharacters(field, {}, "1.5"));
  EXPECT_TRUE(screen->shouldChangeCharacters(field, {}, ""));
}

// The button works as a switch: a tap with a valid amount stores it and selects the button, and a
// tap while selected clears both the amount and the field. Zero is answered with an alert.
TEST_F(CheckoutScreen, CustomTipButtonRefusesZeroAndClearsWhenSelected) {
  auto screen = loadCheckout();
  auto button = screen->btnDriverTip.lock();
  customTipAmount.reset();
  screen->txtDriverTip.lock()->setText("0");
  button->tap();
  auto* refused = alertOver(*screen);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->message(), "Driver tip can not be zero.");
  // The alert is closed and the queue settled before the next tap, so the button acts on a screen
  // with nothing over it.
  refused->chooseAction("OK");
  settle();
  screen->txtDriverTip.lock()->setText("4");
  button->tap();
  EXPECT_EQ(customTipAmount, 4.0);
  EXPECT_TRUE(button->isSelected());
  button->tap();
  EXPECT_FALSE(customTipAmount.has_value());
  EXPECT_EQ(screen->txtDriverTip.lock()->text(), "");
}

// The method's internal name differs from what the diner reads: "COD" shows as Cash, and "Stripe"
// shows the card's brand with its last digits. The wallet picture is visible for Apple Pay alone.
TEST_F(CheckoutScreen, PaymentMethodChoiceSetsTheLabelsAndTheButtonTitle) {
  auto screen = loadCheckout();
  CardModel visa;
  visa.id = 7;
  visa.cardBrand = "Visa";
  visa.cardNumber = "4242";
  struct Case {
    std::string method;
    std::optional<CardModel> card;
    std::string shown, number, title;
  } cases[] = {{"COD", std::nullopt, "Cash", "", "Place Order"},
               {"Apple Pay", std::nullopt, "Apple Pay", "", "Pay"},
               {"Stripe", visa, "Visa", "•••• 4242", "Pay & Place Order"}};
  for (const auto& c : cases) {
    screen->applyPaymentMethod(c.method, c.card);
    EXPECT_EQ(engine->selectedPaymentMethod, c.method);
    EXPECT_EQ(screen->lblPaymentMethod.lock()->text(), c.shown) << c.method;
    EXPECT_EQ(screen->lblCardNumber.lock()->text(), c.number) << c.method;
    EXPECT_EQ(screen->lblPaymentTitle.lock()->text(), c.title) << c.method;
    EXPECT_EQ(screen->imgPayment.lock()->isHidden(), c.method != "Apple Pay") << c.method;
  }
  // The card of the last case has reached the engine, which needs it to place the order.
  EXPECT_EQ(engine->selectedCard, visa);
}

// Feeds the outcomes of placing, card payment and wallet payment straight into the screen's
// handlers. A failure shows its alert and places nothing; a success shows no alert and reports the
// order once.
TEST_F(CheckoutScreen, PaymentOutcomesLeaveButtonsAndAlertsAsTheDinerNeedsThem) {
  auto screen = loadCheckout();
  int placed = 0;
  // The placed action hands on an OrderModel, so the engine is given one even though no order is
  // sent here.
  engine->orderData = OrderModel{};
  screen->orderPlacedAction = [&](const OrderModel&) { ++placed; };
  struct Case {
    std::string message;
    std::optional<std::string> alert;
    bool placedOrder;
  } cases[] = {{"Order failed!!", "Order failed!!", false},
               {"Restaurant minimum order for card is £10.00", "Restaurant minimum order for card is £10.00", false},
               {"", std::nullopt, true}};
  for (const auto& c : cases) {
    placed = 0;
    // A count of 3 makes the clearing visible: it has to drop to 0 on success and stay at 3 after
    // a failure, so the diner can try again.
    engine->totalCartCount.set(3);
    // With an empty message, no client secret and no wallet there is nothing left to pay, which is
    // the path of a cash order.
    screen->processOrderPayment(c.message, "", false);
    auto* shown = alertOver(*screen);
    EXPECT_EQ(shown ? shown->message() : std::nullopt, c.alert) << c.message;
    // An alert left open would be found again by the next case and hide a missing one.
    if (shown) shown->chooseAction("OK");
    settle();
    EXPECT_EQ(placed, c.placedOrder ? 1 : 0) << c.message;
    // Place Order is usable again after a failure, but stays disabled after a success so that the
    // same basket is not sent twice. Back works in both.
    EXPECT_EQ(screen->btnPlaceOrder.lock()->isEnabled(), !c.placedOrder) << c.message;
    EXPECT_TRUE(screen->btnBack.lock()->isEnabled());
    EXPECT_EQ(engine->totalCartCount.get(), c.placedOrder ? 0 : 3) << c.message;
  }
  struct CardCase {
    platform::services::PaymentHandlerActionStatus status;
    std::optional<std::string> alert;
  } cardCases[] = {
      {platform::services::PaymentHandlerActionStatus::failed,
       "Your card has declined, please use another card or try again."},
      {platform::services::PaymentHandlerActionStatus::canceled, "Payment failed!"},
      {platform::services::PaymentHandlerActionStatus::succeeded, std::nullopt},
  };
  for (const auto& c : cardCases) {
    placed = 0;
    screen->handleCardPaymentResult(c.status);
    auto* shown = alertOver(*screen);
    EXPECT_EQ(shown ? shown->message() : std::nullopt, c.alert);
    if (shown) shown->chooseAction("OK");
    settle();
    EXPECT_EQ(placed, c.alert ? 0 : 1);
  }
  struct WalletCase {
    platform::services::WalletPayStatus status;
    std::optional<std::string> alert;
  } walletCases[] = {{platform::services::WalletPayStatus::error, "Payment Failed!!"},
                     {platform::services::WalletPayStatus::userCancellation, "Payment cancelled!!"},
                     {platform::services::WalletPayStatus::success, std::nullopt}};
  // Cancelling has its own text, so a diner who closed the sheet is not told that the payment
  // failed.
  for (const auto& c : walletCases) {
    placed = 0;
    screen->handleApplePayResult(c.status, std::nullopt);
    auto* shown = alertOver(*screen);
    EXPECT_EQ(shown ? shown->message() : std::nullopt, c.alert);
    if (shown) shown->chooseAction("OK");
    settle();
    EXPECT_EQ(placed, c.alert ? 0 : 1);
  }
}

// Charity, tip and custom amount belong to one visit to the checkout and are reset on leaving,
// while the payment method stays chosen. They are set to other values first, so the checks cannot
// pass on defaults.
TEST_F(CheckoutScreen, BackResetsTheCheckoutChoicesButKeepsMethodAndLines) {
  auto screen = loadCheckout();
  int left = 0;
  screen->checkoutBackAction = [&] { ++left; };
  engine->isCharityApplied = true;
  engine->tipAmount = TipAmount::Amount5;
  engine->selectedPaymentMethod = "COD";
  customTipAmount = 3;
  screen->btnBack.lock()->tap();
  EXPECT_EQ(left, 1);
  EXPECT_FALSE(engine->isCharityApplied);
  EXPECT_EQ(engine->tipAmount, TipAmount::None);
  EXPECT_FALSE(customTipAmount.has_value());
  // Leaving also unhooks the checkout from the engine, so later price changes do not reach it.
  EXPECT_FALSE(bool(engine->checkoutAction));
  EXPECT_EQ(engine->selectedPaymentMethod, "COD");
}

// The asset names of the pictures a view and everything in it show, buttons' pictures of every state included.
void namedPictures(const uikit::View& view, std::vector<std::string>& names) {
  auto note = [&names](const std::optional<uikit::Image>& image) {
    // Pictures from other sources have no asset name to look up and are passed over.
    if (image && image->source.kind == platform::ui::ImageSource::Kind::Asset) names.push_back(image->source.name);
  };
  if (auto* picture = dynamic_cast<const uikit::ImageView*>(&view)) note(picture->image());
  if (auto* button = dynamic_cast<const uikit::Button*>(&view))
    for (auto state : {uikit::ControlState::Normal, uikit::ControlState::Selected}) note(button->image(state));
  // Goes down through the subviews, so one call on a screen's root view covers the whole tree.
  for (const auto& child : view.subviews()) namedPictures(*child, names);
}

TEST_F(CheckoutScreen, EveryPictureTheBasketAndTheCheckoutNameIsAmongTheResources) {
  // Kept in a pointer because the lookups below go to this catalog directly.
  auto catalog = platform::ui::ResourceCatalog::install();
  std::vector<std::string> names;
  namedPictures(loadCheckout()->view(), names);
  auto basket = uikit::Storyboard::named("Cart")->instantiate<CartViewController>("CartViewController");
  basket->viewModel = engine.get();
  root->addChild(basket);
  basket->loadViewIfNeeded();
  namedPictures(basket->view(), names);
  std::vector<std::string> missing;
  // Gathers the names without a size instead of stopping at the first, so one failure lists them
  // all.
  for (const auto& name : names)
    if (!catalog->imageSize(platform::ui::ImageSource{.name = name})) missing.push_back(name);
  // The installed catalog is shared by the process, so it is taken out again before the test ends.
  platform::ui::AssetCatalog::install(nullptr);
  // Without this, a walk that found no pictures would pass, as nothing would be missing.
  EXPECT_GT(names.size(), 5u);
  EXPECT_EQ(missing, std::vector<std::string>{});
}

// A checkout taken off the screen any way but its Back (a push over it, a new root) goes when its owners let it
// go: the engine that outlives it holds none of it, and a later price change draws nothing for it.
TEST_F(CheckoutScreen, TheEngineKeepsNoCheckoutAliveOnceItIsOffTheScreen) {
  auto menu = item(6, 15);
  engine->addToCart(menu, restaurantRecord(1), false);
  auto screen = loadCheckout();
  // Makes sure the engine really was hooked to the checkout; otherwise its release would prove
  // nothing.
  ASSERT_TRUE(bool(engine->checkoutAction));
  engine->tipAmount = TipAmount::Amount2;
  engine->buildPriceBreakdown();
  EXPECT_EQ(screen->lblGrandTotal.lock()->text(), engine->grandTotalText()) << "the shown checkout follows";
  // Watches the screen without keeping it alive. The parent's hold and the test's own pointer are
  // then given up, so whatever still keeps it must be a callback or queued work.
  std::weak_ptr<CheckOutVC> left = screen;
  screen->removeFromParent();
  screen.reset();
  settle();
  EXPECT_TRUE(left.expired()) << "the engine still holds the checkout";
  engine->tipAmount = TipAmount::Amount5;
  // Runs the price update after the screen is gone: the hook must cope with that, and the engine
  // still has to reach a driver tip of 5.
  engine->buildPriceBreakdown();
  EXPECT_EQ(engine->driverTip, 5) << "the basket's totals still follow";

  // An order placed from a checkout leaves the handler of its answer with the engine.
  auto placing = loadCheckout();
  // Collection paid in cash needs neither an address nor a card, so the order gets as far as being
  // sent.
  engine->isDeliverySelected = false;
  engine->selectedPaymentMethod = "COD";
  uikit::Button sender;
  placing->btnPlaceOrderAction(sender);
  // The answer arrives later, so the wait runs until the alert is up; by then the handler left
  // with the engine has been called.
  ASSERT_TRUE(runUntil([&] { return alertOver(*placing) != nullptr; })) << "no service: the order fails";
  alertOver(*placing)->chooseAction("OK");
  settle();
  left = placing;
  placing->removeFromParent();
  placing.reset();
  settle();
  EXPECT_TRUE(left.expired()) << "the engine still holds the checkout that placed an order";
}

TEST_F(CheckoutScreen, EmptyBasketShowsTheEmptyCoverAndAsksSignedOutDinersToLogIn) {
  auto screen = uikit::Storyboard::named("Cart")->instantiate<CartViewController>("CartViewController");
  screen->viewModel = engine.get();
  root->addChild(screen);
  screen->loadViewIfNeeded();
  EXPECT_FALSE(screen->EmptyView.lock()->isHidden());
  EXPECT_EQ(screen->lblRestaurantName.lock()->text(), "Checkout");
  EXPECT_EQ(screen->lblCheckout.lock()->text(), "Login to continue");
  // The total is hidden through the view around it, so the label's own state would not show it.
  EXPECT_TRUE(screen->lblCheckoutTotal.lock()->superview()->isHidden());
  // The sections are fixed in number; an empty basket still has all five, with the empty cover
  // lying over them.
  EXPECT_EQ(screen->numberOfSections(*screen->tblCart.lock()), 5u);
  EXPECT_EQ(screen->numberOfSections(*screen->tblPricing.lock()), 1u);
  uikit::Button checkout;
  screen->btnCheckoutAction(checkout);
  settle();
  // The sign-in screen comes up in a hosting controller, so the type of the presented controller
  // tells it from an alert.
  EXPECT_NE(dynamic_cast<uikit::HostingController*>(root->presentedViewController()), nullptr)
      << "a signed-out diner is asked to sign in";
  screen->goBack();
}

}  // namespace checkout_screen_tests
}  // namespace yumbora
