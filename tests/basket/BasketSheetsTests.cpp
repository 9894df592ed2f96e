// The basket's and the checkout's sheets, opened by their screens' actions on the headless host, with the
// engine talking to the running stand-in where the sheet needs the service.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "BasketFixture.h"
#include "app/ScreenDirectory.h"
#include "basket/CartButton.h"
#include "basket/CartScenes.h"
#include "basket/CartViewController.h"
#include "basket/CheckOutVC.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/HostingController.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/Storyboard.h"
#include "platform/ui/views/Stacks.h"
#include "restaurant/RestaurantScreens.h"

namespace yumbora {
namespace basket_sheets_tests {

namespace uikit = platform::ui::uikit;

// Puts real screens under a root controller that a headless host draws, all on the test's own
// engine. A test loads a screen, calls its button action, and then finds and taps the sheet's
// views by identifier or text. The service is not running unless the test calls startService,
// which has to come before fillBasket.
class BasketSheetsTest : public testing::BasketTest {
protected:
  void SetUp() override {
    BasketTest::SetUp();
    platform::foundation::RunLoop::main().useVirtualClock();
    registerBasketScenes();
    host.show(controllers.root(platform::ui::AnyView(platform::ui::EmptyView())));
    makeEngine();
  }
  // Sheets still open are dismissed one at a time. The engine's callbacks are then cleared before
  // the last settle, because those the tests set capture locals of the test body by reference, and
  // these are gone by now. The base class drops the engine afterwards.
  void TearDown() override {
    while (root().presentedViewController()) {
      root().dismiss(false);
      show();
    }
    if (engine) {
      engine->checkoutAction = nullptr;
      engine->cartReloadAction = nullptr;
      engine->cartAlertAction = nullptr;
    }
    settle();
    BasketTest::TearDown();
  }

  uikit::ViewController& root() { return controllers.rootViewController(); }
  // The identifier must name a scene of the Cart storyboard whose controller is a Screen. The
  // screen becomes a child of the root, which is where a sheet it opens shows up as presented. The
  // root keeps it alive too, so letting go of a screen takes removeFromParent as well as resetting
  // the pointer.
  template <class Screen>
  std::shared_ptr<Screen> load(const std::string& identifier) {
    auto screen = uikit::Storyboard::named("Cart")->instantiate<Screen>(identifier);
    screen->viewModel = engine.get();
    root().addChild(screen);
    screen->loadViewIfNeeded();
    // The basket's load takes the app's engine; the test's own goes back in.
    screen->viewModel = engine.get();
    return screen;
  }
  // Runs what is due and draws the host again.
  void show() {
    // Due work runs first because it may change what the host is about to draw.
    settle();
    host.settle();
  }
  // The cast is needed only because root() is not const; nothing is changed through it.
  bool controllers_rootPresents() const {
    return const_cast<BasketSheetsTest*>(this)->root().presentedViewController() != nullptr;
  }
  bool shows(const std::string& identifier) const { return host.findIdentifier(identifier) != nullptr; }
  bool showsText(const std::string& text) const { return host.findText(text) != nullptr; }
  // Draws after the tap, so the next check sees its result. A direct host.tapText does not go
  // through here, which is why the tests call show() after it wherever they then look at the
  // screen.
  bool tap(const std::string& identifier) {
    const bool tapped = host.tapIdentifier(identifier);
    show();
    return tapped;
  }
  // The host settles before each check, since a view the condition looks for exists only once it
  // is drawn. The result is false when runUntil gives up first.
  bool waitFor(const std::function<bool()>& done) {
    const bool held = runUntil([&] {
      host.settle();
      return done();
    });
    show();
    return held;
  }

  // A basket of `lines` at a restaurant as the service knows it, the diner signed in and the offers checked.
  void fillBasket(std::int64_t restaurantId, const std::vector<std::pair<RestaurantMenuModel, int>>& lines) {
    // One call for each unit, so {item, 3} adds the item three times.
    for (auto [menu, units] : lines)
      for (int unit = 0; unit < units; ++unit) engine->addToCart(menu, restaurantRecord(restaurantId), false);
    // The outer optional tells whether the callback has come, the inner one carries its error
    // message. Success is therefore an outer value holding an empty inner one.
    std::optional<std::optional<std::string>> reloaded;
    engine->fetchRestaurantDetails([&](std::optional<std::string> message) { reloaded = message; });
    // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
    // fillBasket in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(runUntil([&] { return reloaded.has_value(); }));
    ASSERT_FALSE(*reloaded) << **reloaded;
    signIn();
    int checks = 0;
    // The recalculation reports its end through this callback, which is what the wait below
    // counts. It is taken away again afterwards because it holds a reference to the local counter.
    engine->cartAlertAction = [&](std::optional<std::string>) { ++checks; };
    engine->recalculateCart();
    ASSERT_TRUE(runUntil([&] { return checks == 1; }));
    engine->cartAlertAction = nullptr;
  }

  // Declared before the host so that it is destroyed after it: the host shows the view this window
  // made.
  platform::ui::ControllerWindow controllers;
  platform::ui::TestHost host;
};

// One screen serves both ways of ordering, so the sheet's title follows isDeliverySelected at the
// moment it is opened. The choice made in the first part is kept on purpose: the second part
// checks that closing leaves slot 1 in place.
TEST_F(BasketSheetsTest, TheTimeSlotSheetSetsTheTappedSlotAndTheCloseButtonChangesNothing) {
  const auto now = platform::foundation::Date::now();
  engine->arrTimeSlot.set(
      {{0, "Today at 12:30 PM", now}, {1, "Today at 01:00 PM", now}, {2, "Tomorrow at 11:00 AM", now}});
  // Starts with no time chosen, so the slot found after the tap can only come from the tap.
  engine->setTime(std::nullopt);
  engine->isDeliverySelected = false;
  auto basket = load<CartViewController>("CartViewController");
  uikit::Button sender;
  basket->btnDeliveryTimeAction(sender);
  show();
  ASSERT_TRUE(shows("TimeSlotView"));
  EXPECT_TRUE(showsText("Select Collection Time"));
  EXPECT_TRUE(showsText("Tomorrow at 11:00 AM"));
  ASSERT_TRUE(tap("timeSlot.1"));
  ASSERT_TRUE(engine->time());
  EXPECT_EQ(engine->time()->id, 1);
  EXPECT_FALSE(controllers_rootPresents()) << "a chosen slot closes the sheet";

  engine->isDeliverySelected = true;
  basket->btnDeliveryTimeAction(sender);
  show();
  EXPECT_TRUE(showsText("Select Delivery Time"));
  ASSERT_TRUE(tap("timeSlot.close"));
  EXPECT_FALSE(controllers_rootPresents());
  EXPECT_EQ(engine->time()->id, 1) << "closing keeps the chosen slot";

  engine->arrTimeSlot.set({});
  basket->btnDeliveryTimeAction(sender);
  show();
  EXPECT_TRUE(shows("timeSlot.close"));
  EXPECT_FALSE(shows("timeSlot.0")) << "no slots: only the title row";
}

// The basket of 3 x 4.75 = 14.25 lies between two minimums: the voucher over £30 is refused and
// the free delivery over £12 is accepted. Adding or removing units here can move it past one of
// them and change both outcomes.
TEST_F(BasketSheetsTest, TheVouchersListAppliesThroughTheServiceAndShowsItsRefusals) {
  startService();
  ASSERT_NO_FATAL_FAILURE(fillBasket(1, {{item(1, 4.75), 3}}));  // £14.25 of garlic bread
  engine->isDeliverySelected = true;
  auto checkout = load<CheckOutVC>("CheckOutVC");
  uikit::Button sender;
  checkout->btnVoucherListAction(sender);
  ASSERT_TRUE(waitFor([&] { return shows("AvailableCouponsView"); }));
  ASSERT_TRUE(shows("coupon.9001") && shows("coupon.1") && shows("coupon.3"));
  // The order is read from the drawn positions: a smaller minY is higher up in the list.
  EXPECT_LT(host.findIdentifier("coupon.9001")->frame().minY(), host.findIdentifier("coupon.1")->frame().minY())
      << "the diner's own voucher comes first";
  EXPECT_TRUE(showsText("£10 off your first order over £30"));

  ASSERT_TRUE(tap("coupon.9001.apply"));
  ASSERT_TRUE(waitFor([&] { return showsText("This Voucher Code is applicable on £30.00 Minimum order."); }));
  EXPECT_FALSE(shows("coupons.loading"));
  // Closes the refusal's alert before the list below it is used again.
  ASSERT_TRUE(host.tapText("OK"));
  show();
  EXPECT_TRUE(shows("AvailableCouponsView")) << "a refusal leaves the list open";
  EXPECT_FALSE(engine->selectedVoucher);

  ASSERT_TRUE(tap("coupon.3.apply"));  // free delivery over £12
  // The list closes itself only when the voucher is accepted, so its disappearance marks the
  // service's answer.
  ASSERT_TRUE(waitFor([&] { return !shows("AvailableCouponsView"); }));
  ASSERT_TRUE(engine->selectedVoucher);
  EXPECT_EQ(engine->selectedVoucher->voucherCode, "FREEDEL-01");

  checkout->btnVoucherListAction(sender);
  ASSERT_TRUE(waitFor([&] { return shows("AvailableCouponsView"); }));
  EXPECT_TRUE(showsText("APPLIED"));
  ASSERT_TRUE(tap("coupon.3.apply"));
  EXPECT_TRUE(shows("AvailableCouponsView")) << "the applied voucher's button does nothing";
  ASSERT_TRUE(tap("coupons.close"));
  EXPECT_FALSE(shows("AvailableCouponsView"));
}

TEST_F(BasketSheetsTest, AVoucherOverAnOfferIsOnlyAppliedAfterTheDinerAgrees) {
  startService();
  ASSERT_NO_FATAL_FAILURE(fillBasket(1, {{item(1, 4.75), 4}}));  // £19.00
  engine->isDeliverySelected = true;
  auto checkout = load<CheckOutVC>("CheckOutVC");
  uikit::Button sender;
  checkout->btnVoucherListAction(sender);
  ASSERT_TRUE(waitFor([&] { return shows("AvailableCouponsView"); }));
  // The offer is set by hand once the list is open: no voucher selected and a discount of 2 is the
  // state in which a tap asks first. The cards read the engine when tapped, so the change counts
  // without reopening the list.
  engine->selectedVoucher.reset();
  engine->offerDiscount = 2;
  ASSERT_TRUE(tap("coupon.2.apply"));
  ASSERT_TRUE(showsText("You currently have an offer in your basket. Redeeming this voucher will remove that offer."));
  ASSERT_TRUE(host.tapText("Cancel"));
  show();
  EXPECT_FALSE(engine->selectedVoucher);
  EXPECT_TRUE(shows("AvailableCouponsView"));

  // Cancel left both the offer and the list as they were, so the same card asks again.
  ASSERT_TRUE(tap("coupon.2.apply"));
  ASSERT_TRUE(host.tapText("Redeem"));
  show();
  EXPECT_FALSE(shows("coupons.loading")) << "redeeming over an offer shows no loading layer";
  ASSERT_TRUE(waitFor([&] { return !shows("AvailableCouponsView"); }));
  ASSERT_TRUE(engine->selectedVoucher);
  EXPECT_EQ(engine->selectedVoucher->voucherCode, "TENOFF-01");
}

// The note is the typed text followed by the chosen extras in the order they were tapped. Extra 2
// is tapped before extra 1, hence "Ring the bell" comes before "No cutlery" although the list
// offers them the other way round.
TEST_F(BasketSheetsTest, TheOrderNoteSheetComposesTheNoteFromTheTextAndTheChosenExtras) {
  engine->arrCheckout = {{"both", "No cutlery", 1, false}, {"delivery", "Ring the bell", 2, false}};
  auto checkout = load<CheckOutVC>("CheckOutVC");
  int redraws = 0;
  // Counts the engine's reports and passes them on to the screen, as the label checked below is
  // filled by refreshCheckoutUI. The count must stay 0 after the refused note and reach 1 after
  // the accepted one.
  engine->checkoutAction = [&] {
    ++redraws;
    checkout->refreshCheckoutUI();
  };
  uikit::Button sender;
  checkout->btnOrderNotesAction(sender);
  show();
  ASSERT_TRUE(shows("OrderNoteBottomSheetView"));
  ASSERT_TRUE(tap("orderNote.add"));
  EXPECT_TRUE(showsText("Please enter your note")) << "nothing typed and nothing chosen";
  ASSERT_TRUE(host.tapText("Ok"));
  show();
  EXPECT_EQ(redraws, 0);

  ASSERT_TRUE(tap("orderNote.extra.2"));
  ASSERT_TRUE(tap("orderNote.extra.1"));
  ASSERT_EQ(engine->arrSelectedCheckout.get().size(), 2u) << "a chip counts at once";
  // Tapping the placeholder puts the focus in the text field, where the typing then goes.
  ASSERT_TRUE(host.tapText("Add your note..."));
  ASSERT_TRUE(host.type("No onions"));
  show();
  ASSERT_TRUE(tap("orderNote.add"));
  EXPECT_FALSE(controllers_rootPresents());
  EXPECT_EQ(engine->originalNote(), "No onions");
  EXPECT_EQ(engine->note, "No onions, Ring the bell, No cutlery");
  EXPECT_EQ(checkout->lblOrderNote.lock()->text(), "No onions, Ring the bell, No cutlery");
  EXPECT_EQ(redraws, 1);

  checkout->btnOrderNotesAction(sender);
  show();
  EXPECT_TRUE(showsText("No onions")) << "the typed text comes back without the extras";
  // This second tap on extra 2 takes it out, leaving only extra 1 selected. The selection changes
  // with the tap, while the composed note changes only through the add button.
  ASSERT_TRUE(tap("orderNote.extra.2"));
  ASSERT_TRUE(tap("orderNote.close"));
  EXPECT_EQ(engine->arrSelectedCheckout.get().size(), 1u) << "a chip tapped before closing stays";
  EXPECT_EQ(engine->note, "No onions, Ring the bell, No cutlery") << "the note waits for the next Add Note";
}

// Follows free products the whole way: the offer check grants them, the sheet claims them, the
// gate lets the diner on and the placed order is compared with the engine's total. Two portions at
// 9.50 make 19.00, which passes the offer's minimum of 15.
TEST_F(BasketSheetsTest, FreeSidesAreClaimedInTheSheetAndTheServiceChargesNothingForThem) {
  startService();
  auto haddock = item(90122, 9.5);
  haddock.menuName = "Haddock & Chips";
  ASSERT_NO_FATAL_FAILURE(fillBasket(9002, {{haddock, 2}}));  // £19.00, over the £15 of the offer
  ASSERT_TRUE(engine->AppliedOffer);
  ASSERT_EQ(engine->AppliedOffer->eligibleOffers.size(), 3u);
  EXPECT_EQ(engine->AppliedOffer->eligibleOffers.front()->itemName, "Mushy Peas");
  EXPECT_DOUBLE_EQ(engine->offerDiscount, 0) << "free products instead of a discount";

  auto basket = load<CartViewController>("CartViewController");
  bool checkedOut = false;
  // Stands in for the move to the checkout, so the flag tells whether the gate let the diner
  // through.
  basket->checkoutAction = [&] { checkedOut = true; };
  uikit::Button sender;
  basket->btnCheckoutAction(sender);
  show();
  ASSERT_TRUE(shows("FreeProductsSheetView")) << "the gate asks for the free products first";
  EXPECT_FALSE(checkedOut);
  EXPECT_TRUE(showsText("You have qualified for free products, please select any 2"));
  // A plus and a tap take one unit each and use up the allowance of 2, so the plus on the third
  // side is the one refused.
  ASSERT_TRUE(tap("freeProduct.1.plus"));
  ASSERT_TRUE(tap("freeProduct.2"));
  ASSERT_TRUE(tap("freeProduct.3.plus"));
  EXPECT_TRUE(showsText("You can select only 2 products")) << "a refused choice says why";
  EXPECT_EQ(engine->AppliedOffer->eligibleOffers[2]->offerQty, 0);
  ASSERT_TRUE(tap("freeProducts.add"));
  EXPECT_FALSE(controllers_rootPresents());
  ASSERT_EQ(engine->arrOfferCart.size(), 2u);
  // Section 1 has a row for each claimed side.
  EXPECT_EQ(engine->numberOfRows(1), 2);

  basket->btnCheckoutAction(sender);
  show();
  EXPECT_TRUE(checkedOut) << "two of two taken: on to the checkout";

  // The basket is checked again with collection chosen and the free sides in it, so the order
  // below goes out with up-to-date totals.
  engine->isDeliverySelected = false;
  int checks = 0;
  engine->cartAlertAction = [&](std::optional<std::string>) { ++checks; };
  engine->recalculateCart();
  ASSERT_TRUE(runUntil([&] { return checks == 1; }));
  engine->cartAlertAction = nullptr;
  engine->selectedPaymentMethod = "COD";
  // Holds a value once the order's callback has come; an empty text then means the order went
  // through.
  std::optional<std::string> failure;
  engine->placeOrder([&](const CartManager::OrderOutcome& outcome) { failure = outcome.message; });
  ASSERT_TRUE(runUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(*failure, "") << logText();
  ASSERT_TRUE(engine->orderData);
  // The tolerance lets the two totals differ by one penny of rounding, and no more.
  EXPECT_NEAR(engine->orderData->GrandTotal, engine->grandTotal, 0.011) << "the sides cost nothing";
}

// Whether the view named `bar` of a screen shows labels of all these texts.
::testing::AssertionResult barShows(const uikit::View& screen, const std::string& bar,
                                    const std::vector<std::string>& wanted) {
  std::vector<std::string> shown;
  // Being inside the bar is passed by value, so it holds for everything below the named view but
  // not for its siblings. A hidden view ends the walk for its whole subtree, so a label counts
  // only when none of the views above it is hidden.
  std::function<void(const uikit::View&, bool)> walk = [&](const uikit::View& view, bool inBar) {
    if (view.isHidden()) return;
    inBar = inBar || view.accessibilityIdentifier() == bar;
    if (auto* label = dynamic_cast<const uikit::Label*>(&view); label && inBar) shown.push_back(label->text());
    for (const auto& child : view.subviews()) walk(*child, inBar);
  };
  walk(screen, false);
  // Stops at the first missing text and lists the labels that were found, so a changed amount can
  // be read from the failure itself.
  for (const auto& text : wanted)
    if (std::find(shown.begin(), shown.end(), text) == shown.end())
      return ::testing::AssertionFailure() << "no \"" << text << "\" among " << ::testing::PrintToString(shown);
  return ::testing::AssertionSuccess();
}

// The menu's bar shows the items' price; the basket's total adds the fees and the checkout's the delivery fee.
// Each says so beside its total, where the diner reads it, rather than only in the rows far below.
TEST_F(BasketSheetsTest, TheBasketAndTheCheckoutSayBesideTheirTotalWhatItAddsToTheItems) {
  // The basket's bar has 14.25 + 2.00 = 16.25. The checkout's adds the address's delivery charge
  // of 2.00, which makes 18.25.
  startService();
  auto garlicBread = item(1, 4.75);
  ASSERT_NO_FATAL_FAILURE(fillBasket(1, {{garlicBread, 3}}));  // £14.25; £2.00 of fees at Trattoria Lumo
  auto basket = load<CartViewController>("CartViewController");
  basket->refreshCart();
  show();
  // The total and its line, in the bar at the foot of the screen that the list scrolls under.
  EXPECT_TRUE(barShows(basket->view(), "viewForCheckout",
                       {"\u00A3 16.25", "Items \u00A3 14.25 + fees \u00A3 2.00, any delivery fee at checkout"}));
  // Both the root and this pointer let go of the basket, so that the checkout is the only screen
  // left when its bar is read.
  basket->removeFromParent();
  basket.reset();

  auto checkout = load<CheckOutVC>("CheckOutVC");
  engine->address = std::make_shared<AddressModel>();
  engine->address->id = 4;
  engine->address->deliveryCharge = 2;
  // The address is put straight into the engine, so the breakdown has to be rebuilt before its
  // delivery charge reaches the total and the line beside it.
  engine->buildPriceBreakdown();
  show();
  EXPECT_TRUE(barShows(checkout->view(), "viewForPlaceOrder",
                       {"\u00A3 18.25", "Items \u00A3 14.25 + fees \u00A3 2.00 + delivery \u00A3 2.00"}));
}

TEST_F(BasketSheetsTest, TheGateCountsTheFreeQuantityTakenAsTheSheetDoes) {
  auto free = std::make_shared<UserCartModel>();
  free->itemName = "Mushy Peas";
  free->itemQuauntity = 2;  // the allowance, as the offer check states it
  OfferCheckModel offer;
  offer.eligibleOffers = {free};
  engine->AppliedOffer = offer;
  // The copy keeps itemQuauntity at 2, the allowance, and only offerQty says that one unit was
  // taken. A gate adding up itemQuauntity would see 2 of 2 and move on to the checkout; counting
  // offerQty gives 1 of 2 and opens the sheet.
  auto taken = std::make_shared<UserCartModel>(*free);
  taken->offerQty = 1;
  engine->arrOfferCart = {taken};
  // The signed-in mark is stored directly because this test runs without the service.
  platform::foundation::UserDefaults::standard().set(StoredKey::isLogin, true);
  auto basket = load<CartViewController>("CartViewController");
  bool checkedOut = false;
  basket->checkoutAction = [&] { checkedOut = true; };
  uikit::Button sender;
  basket->btnCheckoutAction(sender);
  show();
  EXPECT_FALSE(checkedOut) << "one of two taken";
  EXPECT_TRUE(shows("FreeProductsSheetView"));
}

TEST_F(BasketSheetsTest, AConfigurableSuggestionOpensTheMenusAddOnsSheet) {
  auto curry = std::make_shared<RestaurantMenuModel>(item(90021, 9.95));
  curry->menuName = "Chicken Tikka Masala";
  // This is what makes the suggestion configurable: the tap then has to open the add-ons sheet
  // instead of putting the item into the basket.
  curry->addOns = "Yes";
  engine->arrAllSuggestion = {curry};
  engine->arrSuggestion = {curry};
  // The sheet is the restaurant area's, as the program installs it.
  addRestaurantScreens(ScreenDirectory::shared());
  auto basket = load<CartViewController>("CartViewController");
  // Section 3, row 0 is the one suggestion set above.
  basket->didSelectRow(*basket->tblCart.lock(), {3, 0});
  show();
  EXPECT_TRUE(shows("addons.close")) << "the add-ons sheet is up";
  EXPECT_TRUE(controllers_rootPresents());
  EXPECT_TRUE(engine->arrCartItem.empty()) << "the sheet, not the tap, adds the item";
  // The directory is shared by the whole process, so the screens are taken out again for the tests
  // that follow. The checks above are EXPECTs, which do not end the test, so a failing one still
  // leads here.
  ScreenDirectory::shared().clear();
}

// Runs without the fixture, so it prepares the run loop itself. The button stays 34 wide for every
// count, so the badge of 100 must not widen it, and counts of 0 and -1 draw no badge at all.
TEST(CartButtonBadge, TheCountShowsFromOneAndIsNeverClipped) {
  platform::foundation::RunLoop::main().useVirtualClock();
  platform::foundation::RunLoop::main().bindToCurrentThread();
  struct Case {
    std::int64_t count;
    bool badge;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {100, true}};
  for (const auto& c : cases) {
    platform::ui::TestHost host(platform::ui::AnyView(CartButton{c.count}));
    host.settle();
    const auto* button = host.findIdentifier("CartButton");
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->frame().width(), 34) << c.count;
    const auto* badge = host.findIdentifier("cartButton.count");
    EXPECT_EQ(badge != nullptr, c.badge) << c.count;
    if (c.badge) EXPECT_TRUE(host.findText(std::to_string(c.count))) << c.count;
  }
}

}  // namespace basket_sheets_tests
}  // namespace yumbora
